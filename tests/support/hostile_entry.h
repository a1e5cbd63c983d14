// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Hostile things at the path of a settings file, for the tests that prove the program
// neither crashes, hangs, nor replaces them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillaro::test_support {

enum class Hostile {
  kFolder,     // a folder of the file's name
  kFifo,       // a FIFO without a writer
  kDevZero,    // a symbolic link to /dev/zero
  kOversized,  // a regular file of the right content, padded past 1 MiB
  kIoError,    // a regular file whose reads fail with EIO (see read_fault.cpp)
  kWriteOnly,  // a regular file of mode 0200
};

const std::vector<Hostile>& AllHostile();
const char* HostileName(Hostile kind);

// Replaces whatever is at `path` with the entry; the file-like ones hold `content`.
void MakeHostile(Hostile kind, const std::filesystem::path& path, const std::string& content);

// What stands at `path`: its type, mode, size, link target and, for a readable file, its
// bytes. Equal before and after means untouched.
std::string Fingerprint(const std::filesystem::path& path);

// Whether read_fault.cpp is in the process, and the file it makes fail (empty: none).
bool ReadFaultPresent();
void FailReadsOf(const std::string& fileName);

// Whether reading a mode-0200 file fails for this process (false for root).
bool PermissionsApply();

}  // namespace quillaro::test_support

namespace quillaro::test_support {

// Runs `body` in a child process as the unprivileged user "nobody" after giving it the
// folder `tree`; returns the body's result (-1 when the child failed otherwise). For the
// cases that need file permissions to apply while the tests run as root.
int RunAsNobody(const std::filesystem::path& tree, int (*body)(void*), void* context);

}  // namespace quillaro::test_support
