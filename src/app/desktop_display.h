// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The display the tray program runs on. Its windows, its tray icon and its X11 output are
// those of an X11 client: in a Wayland session it runs through Xwayland. Qt aborts the
// process when its platform cannot start, so the display is tried first and a missing or
// unreachable one is reported as a bad start instead.
#pragma once

#include <string>

namespace quillaro {

// Picks Qt's X11 platform unless QT_QPA_PLATFORM names one, and tries the X display
// that it will use. Empty when the program can go on; otherwise one line (without the
// program's name) saying what is wrong and what to do. A platform named in
// QT_QPA_PLATFORM other than X11's (a test's offscreen one) is left to Qt.
std::string PrepareDesktopDisplay();

}  // namespace quillaro
