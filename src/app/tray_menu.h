// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The tray menu in Qt: the contents come from the tray menu model (pages/tray_menu_model.h).
#pragma once

#include <vector>

#include "pages/tray_menu_model.h"

class QMenu;

namespace quillaro {

// Replaces the menu's contents with `items`; each action carries its command number as
// its data.
void FillTrayMenu(QMenu& menu, const std::vector<TrayMenuItem>& items);

}  // namespace quillaro
