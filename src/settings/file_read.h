// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Reading a settings file without ever blocking, throwing or taking unbounded memory.
//
// Whatever sits at the path (a folder, a FIFO with no writer, a device such as /dev/zero,
// a socket, a huge file, a file that fails with an I/O error), the read returns at once
// with a status. Only a regular file of at most kMaxSettingsFileBytes is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quillaro {

inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;  // 1 MiB

// What tells one state of a file from another: a file written (in place or replaced) since
// it was read shows a different identity. POSIX: device, inode, size, the times of the
// last change of its data and of its entry; Windows: size, the time of the last write and
// a digest of the bytes (in `inode`), so there a look reads the file, without parsing it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds (POSIX) or the file system's own unit
  std::int64_t changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at path (its links followed); nullopt when there is
// none or it cannot be looked at.
std::optional<FileIdentity> SettingsFileIdentity(const std::filesystem::path& path);

struct SettingsFileRead {
  enum class Status {
    kRead,        // `text` holds the whole file
    kMissing,     // nothing at the path (or a folder above it is missing)
    kNotAFile,    // something other than a regular file: reads as missing, never written
    kUnreadable,  // a file that cannot be read whole: reads as missing, never written
  };
  Status status = Status::kMissing;
  std::string text;
  std::string problem;    // kNotAFile and kUnreadable: what is wrong, for a message
  FileIdentity identity;  // kRead: the file that was read
};

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path);

}  // namespace quillaro
