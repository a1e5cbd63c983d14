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

// What is known of the file to be replaced.
struct Target {
  bool exists = false;
  bool replaceable = true;
};

Target Inspect(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // Anything but "not there" (no access, a bad name) leaves the file alone.
    return {false, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND};
  }
  const bool isFile = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  return {true, isFile && (attributes & FILE_ATTRIBUTE_READONLY) == 0};
}

// Creates a file of a name nobody else uses and puts contents on the disk.
TempResult WriteTemp(const fs::path& temp, std::string_view contents, const Target&) {
  const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? TempResult::kNameTaken
                                                                       : TempResult::kFailed;
  }
  bool ok = true;
  while (ok && !contents.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1u << 30));
    DWORD written = 0;
    ok = ::WriteFile(file, contents.data(), chunk, &written, nullptr) != 0 && written > 0;
    contents.remove_prefix(written);
  }
  ok = ok && ::FlushFileBuffers(file) != 0;
  ok = ::CloseHandle(file) != 0 && ok;
  return ok ? TempResult::kWritten : TempResult::kFailed;
}

// Another program (a virus scanner, an indexer, a backup, an editor reading it) may hold
// the file open for a moment without letting it be replaced. The move is tried again for
// about half a second before the save counts as failed; a read-only file never gets here.
bool MoveOver(const fs::path& temp, const fs::path& path) {
  static constexpr DWORD kRetryWaitsMs[] = {5, 10, 20, 40, 80, 100, 100, 100, 100};
  for (std::size_t attempt = 0;; ++attempt) {
    if (::MoveFileExW(temp.c_str(), path.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return true;
    }
    const DWORD error = ::GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      error == ERROR_ACCESS_DENIED;
    if (!held || attempt == std::size(kRetryWaitsMs)) return false;
    ::Sleep(kRetryWaitsMs[attempt]);
  }
}

void RemoveTemp(const fs::path& temp) {
  ::DeleteFileW(temp.c_str());
}

TempResult WriteAndMove(const fs::path& temp, const fs::path& path, std::string_view contents,
                        const Target& target) {
  const TempResult written = WriteTemp(temp, contents, target);
  if (written == TempResult::kNameTaken) return written;
  if (written == TempResult::kWritten && MoveOver(temp, path)) return TempResult::kWritten;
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

struct Target {
  bool exists = false;
  bool replaceable = true;
  fs::perms keep{};
};

Target Inspect(const fs::path& path) {
  std::error_code ec;
  const fs::file_status old = fs::status(path, ec);
  if (!fs::exists(old)) return {};
  const fs::perms perms = old.permissions();
  return {true, fs::is_regular_file(old) && (perms & kAnyWrite) != fs::perms::none, perms};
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
TempResult WriteAndMove(const fs::path& temp, const fs::path& path, std::string_view contents,
                        const Target& target) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? TempResult::kNameTaken : TempResult::kFailed;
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
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  ok = ::close(fd) == 0 && ok;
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

bool WriteFileAtomically(const fs::path& path, std::string_view contents) {
  const Target target = Inspect(path);
  if (!target.replaceable) return false;
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const fs::path temp = folder / TempName(path);
    switch (WriteAndMove(temp, path, contents, target)) {
      case TempResult::kNameTaken:
        continue;
      case TempResult::kFailed:
        return false;
      case TempResult::kWritten:
        SyncFolder(folder);
        return true;
    }
  }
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
