// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the user is told when a settings file cannot be saved: a line for standard error
// and a short notice (title and text, Japanese) that the front ends show from the tray.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace quillaro {

struct SaveNotice {
  std::filesystem::path file;
  std::error_code error;
  std::string title;  // UTF-8
  std::string text;   // UTF-8, lines separated by '\n'
};

// The reason in a few plain words: the full disk, the read-only place, the missing
// permission and the refusals of WriteFileAtomically by name, anything else as the
// system words it.
std::string SaveFailureReason(const std::error_code& error);
SaveNotice MakeSaveNotice(const std::filesystem::path& file, const std::error_code& error);
// "quillaro: cannot save the settings file <file> (<reason>); ..." with its line break.
std::string SaveFailureLine(const std::filesystem::path& file, const std::error_code& error);

}  // namespace quillaro
