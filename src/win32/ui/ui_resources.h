// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What every window of the settings windows shares: the module that builds them, the
// common controls they use, and the program's icon.
#pragma once

#include <windows.h>

namespace quillaro {

// The module whose windows these are (the program).
HINSTANCE UiModule();
// Registers the common controls' classes (trackbar, tabs); once per process.
void EnsureCommonControls();
// The program's icon: the one set, otherwise icon 128 of the program's module when it has
// one, otherwise null.
HICON ApplicationIcon();
void SetApplicationIcon(HICON icon);

}  // namespace quillaro
