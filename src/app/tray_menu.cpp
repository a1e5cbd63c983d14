// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/tray_menu.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace quillaro {

// Rebuilds the menu in the order of the items, so no entry from an earlier fill remains.
void FillTrayMenu(QMenu& menu, const std::vector<TrayMenuItem>& items) {
  menu.clear();
  for (const TrayMenuItem& item : items) {
    // A separator's text, command and check mark are ignored.
    if (item.separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(item.text));
    action->setData(item.command);
    // Unchecked items stay non-checkable, so a click cannot toggle a mark on them.
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
}

}  // namespace quillaro
