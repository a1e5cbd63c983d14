// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's two images: a gamepad (controller connected, also the application's
// icon) and the same gamepad crossed out in red (no controller).
#pragma once

#include <QIcon>

namespace quillaro {

QIcon ConnectedIcon();
QIcon DisconnectedIcon();

// Makes the connected icon the icon of every window from now on. Called just before the
// program's first window opens rather than at start: set earlier, it would be given to the
// notification area's own window too, which then carries every size of it.
void UseApplicationIcon();

}  // namespace quillaro
