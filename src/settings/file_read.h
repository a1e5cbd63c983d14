// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Reading a settings file without ever blocking, throwing or taking unbounded memory.
//
// Whatever sits at the path (a folder, a FIFO with no writer, a device such as /dev/zero,
// a socket, a huge file, a file that fails with an I/O error), the read returns at once
// with a status. Only a regular file of at most kMaxSettingsFileBytes is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace quillaro {

inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;  // 1 MiB

struct SettingsFileRead {
  enum class Status {
    kRead,        // `text` holds the whole file
    kMissing,     // nothing at the path (or a folder above it is missing)
    kNotAFile,    // something other than a regular file: reads as missing, never written
    kUnreadable,  // a file that cannot be read whole: reads as missing, never written
  };
  Status status = Status::kMissing;
  std::string text;
  std::string problem;  // kNotAFile and kUnreadable: what is wrong, for a message
};

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path);

}  // namespace quillaro
