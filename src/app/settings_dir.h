// Where the program keeps its settings: "Quillaro.ini" and "ButtonSetting/" inside one
// folder, by default the user's configuration folder.
#pragma once

#include <filesystem>
#include <string>

namespace quillaro {

// $XDG_CONFIG_HOME/Quillaro, or <home>/.config/Quillaro when XDG_CONFIG_HOME is unset,
// empty or relative (such a value is to be ignored). Either argument may be null.
std::filesystem::path DefaultSettingsDir(const char* xdgConfigHome, const char* home);

// The default for this process: the environment, then the password database for the home.
std::filesystem::path DefaultSettingsDir();

// Creates the folder (and its parents) when missing. false with a message naming the
// folder when it cannot be created or is not a folder.
bool PrepareSettingsDir(const std::filesystem::path& dir, std::string& error);

}  // namespace quillaro
