// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the Windows programs take from their process: the command line as UTF-8, the
// program's folder, the default settings folder and the settings files' format.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "settings/profile.h"

namespace quillaro {

// The arguments after the program's name, from the wide command line, as UTF-8 (an
// unpaired surrogate becomes U+FFFD).
std::vector<std::string> Utf8Arguments();

// The folder of the running executable.
std::filesystem::path ProgramFolder();

// %APPDATA%, or the user's roaming application-data folder when the variable is unset.
std::filesystem::path AppDataFolder();

// The settings folder by the Windows rule (settings/settings_dir.h).
std::filesystem::path DefaultSettingsDir();

// The format of this system's settings files: ProfileFormatForCodePage of the ANSI code
// page. Each program gives it to SetProfileFormat at start.
ProfileFormat SystemProfileFormat();

// Standard output and error unconverted: UTF-8 bytes and LF line ends, as on Linux, so a
// trace is the same file on both systems; a console shows the UTF-8 text.
void UseUtf8BinaryOutput();

}  // namespace quillaro
