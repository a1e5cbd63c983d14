// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/atomic_file.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#endif

namespace quillaro {

namespace fs = std::filesystem;

namespace {

using NativeString = fs::path::string_type;
using NativeChar = NativeString::value_type;

// The temporary file's name: kTempLead, the target's name cut to kMaxTempStem units (so
// the whole stays within the file system's name limit), kTempMarker, kTempRandomLength
// characters of kTempDigits.
constexpr NativeChar kTempLead = '.';
constexpr std::size_t kMaxTempStem = 200;
constexpr std::string_view kTempMarker = ".tmp";
constexpr std::size_t kTempRandomLength = 8;
constexpr std::string_view kTempDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

enum class TempResult { kWritten, kNameTaken, kFailed };

class RefusalCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quillaro.write"; }
  std::string message(int value) const override {
    switch (static_cast<WriteRefusal>(value)) {
      case WriteRefusal::kReadOnlyFile:
        return "the file is read-only";
      case WriteRefusal::kNotAFile:
        return "not a regular file";
      case WriteRefusal::kDanglingLink:
        return "a symbolic link to a file that does not exist";
      case WriteRefusal::kLinkLoop:
        return "symbolic links that lead round in a circle";
      case WriteRefusal::kLinkTargetNotAFile:
        return "a symbolic link to something that is not a regular file";
    }
    return "refused";
  }
};

NativeString TempName(const fs::path& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  NativeString stem = target.filename().native().substr(0, kMaxTempStem);
#ifdef _WIN32
  // Never the first half of a surrogate pair alone.
  if (!stem.empty() && stem.back() >= 0xD800 && stem.back() <= 0xDBFF) stem.pop_back();
#endif
  NativeString name(1, kTempLead);
  name += stem;
  for (const char c : kTempMarker) name += static_cast<NativeChar>(c);
  for (std::size_t i = 0; i < kTempRandomLength; ++i) {
    name += static_cast<NativeChar>(kTempDigits[rng() % kTempDigits.size()]);
  }
  return name;
}

#ifdef _WIN32

// The common errors as their portable equivalents, so that callers can name them.
std::error_code LastError() {
  const DWORD error = ::GetLastError();
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    default:
      return {static_cast<int>(error), std::system_category()};
  }
}

// What is known of the file to be replaced; `path` is where it is replaced.
struct Target {
  bool exists = false;
  std::error_code refusal;  // set: the file is not replaced
  fs::path path;
};

// Whether the entry is a symbolic link; other reparse points (a cloud file's placeholder,
// a deduplicated file) are files like any other.
bool IsSymbolicLink(const fs::path& path) {
  WIN32_FIND_DATAW data{};
  const HANDLE find = ::FindFirstFileW(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  ::FindClose(find);
  return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         data.dwReserved0 == IO_REPARSE_TAG_SYMLINK;
}

// Points target at the file at the end of the link at target.path and gives that file's
// attributes; false, with the refusal set, when the link leads nowhere, round in a circle
// or to a folder.
bool Resolve(Target& target, DWORD& attributes) {
  const HANDLE file =
      ::CreateFileW(target.path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      target.refusal = WriteRefusal::kDanglingLink;
    } else if (error == ERROR_CANT_RESOLVE_FILENAME) {
      target.refusal = WriteRefusal::kLinkLoop;
    } else {
      ::SetLastError(error);
      target.refusal = LastError();
    }
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  std::wstring final(MAX_PATH, L'\0');
  bool ok = ::GetFileInformationByHandle(file, &info) != 0;
  DWORD length = 0;
  for (int attempt = 0; ok && attempt < 2; ++attempt) {
    length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) ok = false;
    if (length < final.size()) break;
    final.resize(length + 1);  // too small: the length asked for, with its terminator
  }
  ok = ok && length > 0 && length < final.size();
  if (!ok) target.refusal = LastError();
  ::CloseHandle(file);
  if (!ok) return false;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    target.refusal = WriteRefusal::kLinkTargetNotAFile;
    return false;
  }
  final.resize(length);
  target.path = fs::path(final);
  attributes = info.dwFileAttributes;
  return true;
}

Target Inspect(const fs::path& path) {
  Target target;
  target.path = path;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // Anything but "not there" (no access, a bad name) leaves the file alone.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      ::SetLastError(error);
      target.refusal = LastError();
    }
    return target;
  }
  target.exists = true;
  DWORD kept = attributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsSymbolicLink(path)) {
    if (!Resolve(target, kept)) return target;
  }
  if ((kept & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    target.refusal = WriteRefusal::kNotAFile;
  } else if ((kept & FILE_ATTRIBUTE_READONLY) != 0) {
    target.refusal = WriteRefusal::kReadOnlyFile;
  }
  return target;
}

// Creates a file of a name nobody else uses and puts contents on the disk.
TempResult WriteTemp(const fs::path& temp, std::string_view contents, std::error_code& error) {
  const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return TempResult::kNameTaken;
    error = LastError();
    return TempResult::kFailed;
  }
  bool ok = true;
  while (ok && !contents.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1u << 30));
    DWORD written = 0;
    ok = ::WriteFile(file, contents.data(), chunk, &written, nullptr) != 0 && written > 0;
    contents.remove_prefix(written);
  }
  ok = ok && ::FlushFileBuffers(file) != 0;
  if (!ok) error = LastError();
  if (::CloseHandle(file) == 0 && ok) {
    error = LastError();
    ok = false;
  }
  return ok ? TempResult::kWritten : TempResult::kFailed;
}

// Another program (a virus scanner, an indexer, a backup, an editor reading it) may hold
// the file open for a moment without letting it be replaced. The move is tried again for
// about half a second before the save counts as failed; a read-only file never gets here.
bool MoveOver(const fs::path& temp, const fs::path& path, std::error_code& error) {
  static constexpr DWORD kRetryWaitsMs[] = {5, 10, 20, 40, 80, 100, 100, 100, 100};
  for (std::size_t attempt = 0;; ++attempt) {
    if (::MoveFileExW(temp.c_str(), path.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return true;
    }
    const DWORD code = ::GetLastError();
    const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                      code == ERROR_ACCESS_DENIED;
    if (!held || attempt == std::size(kRetryWaitsMs)) {
      ::SetLastError(code);
      error = LastError();
      return false;
    }
    ::Sleep(kRetryWaitsMs[attempt]);
  }
}

void RemoveTemp(const fs::path& temp) {
  ::DeleteFileW(temp.c_str());
}

TempResult WriteAndMove(const fs::path& temp, std::string_view contents, const Target& target,
                        std::error_code& error) {
  const TempResult written = WriteTemp(temp, contents, error);
  if (written == TempResult::kNameTaken) return written;
  if (written == TempResult::kWritten && MoveOver(temp, target.path, error)) {
    return TempResult::kWritten;
  }
  RemoveTemp(temp);
  return TempResult::kFailed;
}

// A file that a save still has open cannot be deleted (it is opened without sharing), so
// a save in progress keeps its file.
bool RemoveIfAbandoned(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  return ::DeleteFileW(path.c_str()) != 0;
}

// MOVEFILE_WRITE_THROUGH has made the rename durable.
void SyncFolder(const fs::path&) {}

#else

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// What is known of the file to be replaced; `path` is where it is replaced (the end of its
// links).
struct Target {
  bool exists = false;
  std::error_code refusal;  // set: the file is not replaced
  fs::perms keep{};
  fs::path path;
};

std::error_code Errno(int value) {
  return {value, std::generic_category()};
}

Target Inspect(const fs::path& path) {
  Target target;
  target.path = path;
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    // Nothing there: the file is created. A folder above it that is missing or cannot be
    // searched fails when the temporary file is made.
    return target;
  }
  if (S_ISLNK(named.st_mode)) {
    struct stat end {};
    if (::stat(path.c_str(), &end) != 0) {
      const int error = errno;
      target.refusal = error == ELOOP    ? make_error_code(WriteRefusal::kLinkLoop)
                       : error == ENOENT ? make_error_code(WriteRefusal::kDanglingLink)
                                         : Errno(error);
      return target;
    }
    if (!S_ISREG(end.st_mode)) {
      target.refusal = WriteRefusal::kLinkTargetNotAFile;
      return target;
    }
    // The file itself, every link on the way resolved, so that the temporary file is made
    // beside it (a rename cannot cross file systems) and the rename replaces the file.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      target.refusal = Errno(errno);
      return target;
    }
    target.path = resolved;
    std::free(resolved);
    named = end;
  }
  target.exists = true;
  const auto perms = static_cast<fs::perms>(named.st_mode) & fs::perms::mask;
  target.keep = perms;
  if (!S_ISREG(named.st_mode)) {
    target.refusal = WriteRefusal::kNotAFile;
  } else if ((perms & kAnyWrite) == fs::perms::none) {
    target.refusal = WriteRefusal::kReadOnlyFile;
  }
  return target;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool LockExclusive(int fd, bool wait) {
  for (;;) {
    if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Creates a file of a name nobody else uses, puts contents on the disk and renames it over
// the target. The temporary file is locked from its creation to its rename, so that the
// clean-up of another process never takes it for the leftover of an interrupted save.
TempResult WriteAndMove(const fs::path& temp, std::string_view contents, const Target& target,
                        std::error_code& error) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return TempResult::kNameTaken;
    error = Errno(errno);
    return TempResult::kFailed;
  }
  bool ok = LockExclusive(fd, true);
  // A clean-up that took the lock first has removed the file: try another name.
  struct stat info {};
  if (ok && (::fstat(fd, &info) != 0 || info.st_nlink == 0)) {
    ::close(fd);
    return TempResult::kNameTaken;
  }
  ok = ok && WriteAll(fd, contents);
  if (ok && target.exists) {
    ok = ::fchmod(fd, static_cast<mode_t>(target.keep & fs::perms::mask)) == 0;
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ok && ::rename(temp.c_str(), target.path.c_str()) == 0;
  if (!ok) {
    error = Errno(errno);
    ::unlink(temp.c_str());
  }
  // The data reached the disk with fsync; a failing close still counts (NFS reports
  // errors late).
  if (::close(fd) != 0 && ok) {
    error = Errno(errno);
    ok = false;
  }
  return ok ? TempResult::kWritten : TempResult::kFailed;
}

// Removes one leftover unless a running save holds its lock. The name is removed only
// while it still names the locked file.
bool RemoveIfAbandoned(const fs::path& path) {
  constexpr int kFlags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), O_RDONLY | kFlags);
  // The lock needs an open file, not reading: a file kept write-only is opened for writing
  // (without truncating it).
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | kFlags);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held {};
  struct stat named {};
  if (LockExclusive(fd, false) && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
      ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // makes the rename durable; the new file is in place either way
  ::close(fd);
}

#endif

}  // namespace

const std::error_category& WriteRefusalCategory() {
  static const RefusalCategory category;
  return category;
}

bool WriteFileAtomically(const fs::path& path, std::string_view contents, std::error_code* error) {
  std::error_code ignored;
  std::error_code& why = error != nullptr ? *error : ignored;
  why.clear();
  const Target target = Inspect(path);
  if (target.refusal) {
    why = target.refusal;
    return false;
  }
  const fs::path folder =
      target.path.parent_path().empty() ? fs::path(".") : target.path.parent_path();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const fs::path temp = folder / TempName(target.path);
    switch (WriteAndMove(temp, contents, target, why)) {
      case TempResult::kNameTaken:
        continue;
      case TempResult::kFailed:
        return false;
      case TempResult::kWritten:
        SyncFolder(folder);
        return true;
    }
  }
  why = std::make_error_code(std::errc::file_exists);
  return false;
}

int RemoveStaleTempFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (IsTemporaryFileName(it->path().filename()) && RemoveIfAbandoned(it->path())) ++removed;
  }
  return removed;
}

int RemoveStaleTempFilesOfLink(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(file, ec))) return 0;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return 0;
  NativeString prefix(1, kTempLead);
  prefix += real.filename().native().substr(0, kMaxTempStem);
  for (const char c : kTempMarker) prefix += static_cast<NativeChar>(c);
  int removed = 0;
  fs::directory_iterator it(real.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path name = it->path().filename();
    if (name.native().size() == prefix.size() + kTempRandomLength &&
        name.native().starts_with(prefix) && IsTemporaryFileName(name) &&
        RemoveIfAbandoned(it->path())) {
      ++removed;
    }
  }
  return removed;
}

bool IsTemporaryFileName(const fs::path& fileName) {
  const NativeString& name = fileName.native();
  const std::size_t tail = kTempMarker.size() + kTempRandomLength;
  if (name.size() < 2 + tail || name.front() != kTempLead) return false;
  const std::size_t marker = name.size() - tail;
  for (std::size_t i = 0; i < kTempMarker.size(); ++i) {
    if (name[marker + i] != static_cast<NativeChar>(kTempMarker[i])) return false;
  }
  for (std::size_t i = marker + kTempMarker.size(); i < name.size(); ++i) {
    const NativeChar c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace quillaro
