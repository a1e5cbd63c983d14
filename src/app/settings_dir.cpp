// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/settings_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quillaro {

// Hands XDG_CONFIG_HOME and the home folder to the two-argument overload; when HOME is unset or
// empty and no password entry exists, home stays null or empty.
std::filesystem::path DefaultSettingsDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr) home = entry->pw_dir;
  }
  return DefaultSettingsDir(std::getenv("XDG_CONFIG_HOME"), home);
}

}  // namespace quillaro
