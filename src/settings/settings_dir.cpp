// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/settings_dir.h"

#include <system_error>

#include "settings/path_text.h"

namespace quillaro {

namespace fs = std::filesystem;

namespace {

// Chooses the settings folder from values the caller passes in and creates it on request. The two
// choosing functions only build a path, though the Windows one also looks on disk for an INI file;
// PrepareSettingsDir is the step that changes the disk.
bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

fs::path DefaultSettingsDir(const char* xdgConfigHome, const char* home) {
  if (IsAbsolute(xdgConfigHome)) return Utf8ToPath(xdgConfigHome) / Utf8ToPath(kSettingsFolderName);
  // With home null or empty the result is the relative path ./.config/Quillaro.
  const fs::path base = Utf8ToPath((home != nullptr && home[0] != '\0') ? home : ".");
  return base / Utf8ToPath(".config") / Utf8ToPath(kSettingsFolderName);
}

fs::path WindowsSettingsDir(const fs::path& programFolder, const fs::path& appData) {
  std::error_code ec;
  // Through ec, a failed lookup counts as no file instead of throwing.
  if (fs::is_regular_file(programFolder / Utf8ToPath("Quillaro.ini"), ec)) return programFolder;
  if (appData.empty() || !appData.is_absolute()) return programFolder;
  return appData / Utf8ToPath(kSettingsFolderName);
}

bool PrepareSettingsDir(const fs::path& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  if (fs::exists(dir, ec)) {
    error = "the settings folder " + PathToUtf8(dir) + " exists but is not a folder";
    return false;
  }
  fs::create_directories(dir, ec);
  // If creation failed, the short circuit leaves its error in ec for the message below.
  if (ec || !fs::is_directory(dir, ec)) {
    error = "cannot create the settings folder " + PathToUtf8(dir) + ": " +
            (ec ? ec.message() : std::string("unknown error"));
    return false;
  }
  return true;
}

}  // namespace quillaro
