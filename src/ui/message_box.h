// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Message boxes of the settings windows, with a seam for tests.
//
// Every refusal and question of a page or dialog goes through ShowMessageBox, so a test
// can capture the text, caption, icon and buttons and give the answer without a modal
// box on the screen.
#pragma once

#include <QString>
#include <functional>

#include "pages/page_model.h"

class QWidget;

namespace quillaro {

using MessageBoxIcon = MessageIcon;
using MessageBoxButtons = MessageButtons;

struct MessageBoxRequest {
  QWidget* owner;
  QString text;
  QString caption;  // already replaced by the application title when empty
  MessageBoxIcon icon;
  MessageBoxButtons buttons;
};

// Shows a modal box owned by `owner` and returns IDOK, IDCANCEL, IDYES or IDNO. An empty
// (or null) caption shows the application title. Closing the box with its close button or
// Esc gives IDCANCEL when it has a cancel choice, else its only answer.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageBoxIcon icon,
                   MessageBoxButtons buttons);

// Replaces the real box while set (tests). Pass an empty function to restore it.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace quillaro
