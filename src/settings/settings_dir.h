// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Where the program keeps its settings: "Quillaro.ini" and "ButtonSetting/" inside one
// folder. The rules, without reading the process's environment (the programs do that):
//
// - Linux: $XDG_CONFIG_HOME/Quillaro, or <home>/.config/Quillaro.
// - Windows: the program's own folder when a Quillaro.ini stands beside the program (a
//   portable folder, settings kept with the program), otherwise %APPDATA%\Quillaro.
//
// --settings-dir DIR overrides either.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillaro {

inline constexpr std::string_view kSettingsFolderName = "Quillaro";

// $XDG_CONFIG_HOME/Quillaro, or <home>/.config/Quillaro when XDG_CONFIG_HOME is unset,
// empty or relative (such a value is to be ignored). Either argument may be null.
std::filesystem::path DefaultSettingsDir(const char* xdgConfigHome, const char* home);

// `programFolder` when it holds a Quillaro.ini (a file, or a link to one), else
// <appData>/Quillaro; the program's folder too when appData is empty or relative.
std::filesystem::path WindowsSettingsDir(const std::filesystem::path& programFolder,
                                         const std::filesystem::path& appData);

// Creates the folder (and its parents) when missing. false with a message naming the
// folder when it cannot be created or is not a folder.
bool PrepareSettingsDir(const std::filesystem::path& dir, std::string& error);

}  // namespace quillaro
