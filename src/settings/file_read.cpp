// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
// Reads a settings file whole or tells why it could not, through descriptors on POSIX systems and
// through the standard library on Windows. Both ways first settle that a regular file within the
// limit is there, then read with room for one byte past the limit, since the size seen beforehand
// may be out of date. Each refusal leaves through Outcome with empty text, so a partly filled
// buffer does not reach the caller.
#define QUILLARO_HAVE_POSIX_FILES 1
#else
#include <fstream>
#endif

namespace quillaro {

namespace {

using Status = SettingsFileRead::Status;

SettingsFileRead Outcome(Status status, std::string problem = {}) {
  SettingsFileRead result;
  result.status = status;
  result.problem = std::move(problem);
  return result;
}

std::string TooLarge() {
  // The shift turns bytes into MiB: 1048576 >> 20 is 1.
  return "larger than " + std::to_string(kMaxSettingsFileBytes >> 20) + " MiB";
}

#ifdef QUILLARO_HAVE_POSIX_FILES

// Owns the descriptor, so that every return of ReadSettingsFile closes it. A failed open's
// negative number is held but not closed. Copying is deleted because two owners would close the
// same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

FileIdentity IdentityOf(const struct stat& info) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(info.st_dev);
  id.inode = static_cast<std::uint64_t>(info.st_ino);
  id.size = static_cast<std::uint64_t>(info.st_size);
  id.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  id.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return id;
}

#else

// FNV-1a over the bytes.
std::uint64_t Digest(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

// The standard library gives no file index, and the time of the last write may not tell
// two writes apart: the bytes' digest stands in for the inode. Reading them costs less
// than parsing them.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path,
                                       const std::string* text = nullptr) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  FileIdentity id;
  id.size = size;
  id.modified = static_cast<std::int64_t>(written.time_since_epoch().count());
  if (text != nullptr) {
    id.inode = Digest(*text);
  } else if (size <= kMaxSettingsFileBytes) {
    try {
      std::ifstream in(path, std::ios::binary);
      std::string bytes(static_cast<std::size_t>(size), '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!in) return std::nullopt;
      id.inode = Digest(bytes);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return id;
}

#endif

}  // namespace

std::optional<FileIdentity> SettingsFileIdentity(const std::filesystem::path& path) {
#ifdef QUILLARO_HAVE_POSIX_FILES
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return IdentityOf(info);
#else
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) return std::nullopt;
  return IdentityOf(path);
#endif
}

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path) {
#ifdef QUILLARO_HAVE_POSIX_FILES
  // Non-blocking, so that a FIFO without a writer opens at once; no controlling terminal
  // is taken from a terminal device.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Outcome(Status::kMissing);
    if (error == ENXIO) return Outcome(Status::kNotAFile, "a socket, not a file");
    return Outcome(Status::kUnreadable, std::strerror(error));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Outcome(Status::kUnreadable, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Outcome(Status::kNotAFile, NotAFile(info.st_mode));
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > kMaxSettingsFileBytes) {
    return Outcome(Status::kUnreadable, TooLarge());
  }

  SettingsFileRead result;
  // Room for one byte more than fstat saw, to notice a file that grew meanwhile; never more
  // than one byte past the limit.
  result.text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t total = 0;
  for (;;) {
    if (total == result.text.size()) {
      if (total > kMaxSettingsFileBytes) break;
      result.text.resize(std::min(total * 2, kMaxSettingsFileBytes + 1));
    }
    const ssize_t n = ::read(fd.get(), result.text.data() + total, result.text.size() - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Outcome(Status::kUnreadable, std::strerror(errno));
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  if (total > kMaxSettingsFileBytes) return Outcome(Status::kUnreadable, TooLarge());
  result.text.resize(total);
  result.status = Status::kRead;
  // The state the text belongs to: one that grew or shrank while it was read shows
  // another size when it is looked at again.
  info.st_size = static_cast<off_t>(total);
  result.identity = IdentityOf(info);
  return result;
#else
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return Outcome(Status::kMissing);
  if (!std::filesystem::is_regular_file(status)) return Outcome(Status::kNotAFile, "not a file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Outcome(Status::kUnreadable, ec.message());
  if (size > kMaxSettingsFileBytes) return Outcome(Status::kUnreadable, TooLarge());
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Outcome(Status::kUnreadable, "cannot be opened");
    SettingsFileRead result;
    result.text.resize(kMaxSettingsFileBytes + 1);
    in.read(result.text.data(), static_cast<std::streamsize>(result.text.size()));
    if (in.bad()) return Outcome(Status::kUnreadable, "read error");
    const auto total = static_cast<std::size_t>(in.gcount());
    if (total > kMaxSettingsFileBytes) return Outcome(Status::kUnreadable, TooLarge());
    result.text.resize(total);
    result.text.shrink_to_fit();
    result.status = Status::kRead;
    result.identity = IdentityOf(path, &result.text).value_or(FileIdentity{});
    return result;
  } catch (const std::exception& e) {
    return Outcome(Status::kUnreadable, e.what());
  }
#endif
}

}  // namespace quillaro
