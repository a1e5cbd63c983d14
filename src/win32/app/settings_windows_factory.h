// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's settings windows on the shell's interface.
#pragma once

#include <memory>

#include "win32/app/main_frame.h"
#include "win32/app/settings_windows.h"

namespace quillaro {

std::unique_ptr<SettingsWindows> MakeSettingsWindows(const SettingsWindowsContext& context);

}  // namespace quillaro
