// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The settings folder of this process (see settings/settings_dir.h for the rules).
#pragma once

#include <filesystem>

#include "settings/settings_dir.h"

namespace quillaro {

// The default for this process: the environment, then the password database for the home.
std::filesystem::path DefaultSettingsDir();

}  // namespace quillaro
