// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's two images: a gamepad (controller connected, also the application's
// icon) and the same gamepad crossed out in red (no controller).
#pragma once

#include <QIcon>

namespace quillaro {

QIcon ConnectedIcon();
QIcon DisconnectedIcon();

}  // namespace quillaro
