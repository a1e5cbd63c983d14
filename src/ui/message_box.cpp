// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "ui/modal_runs.h"

namespace quillaro {
namespace {

// Shows a message box and returns the answer as a Windows result code. ShowMessageBox fills in the
// caption and, if a hook is set, returns the hook's answer unchanged; otherwise it builds a
// QMessageBox, runs it through ExecModal and translates the clicked button. The hook lives in one
// function-local static, shared by SetMessageBoxHook and ShowMessageBox.
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

QMessageBox::Icon ToQtIcon(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::kError:
      return QMessageBox::Critical;
    case MessageBoxIcon::kQuestion:
      return QMessageBox::Question;
    case MessageBoxIcon::kWarning:
      return QMessageBox::Warning;
    case MessageBoxIcon::kInformation:
      return QMessageBox::Information;
    case MessageBoxIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  Hook() = std::move(hook);
}

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageBoxIcon icon,
                   MessageBoxButtons buttons) {
  MessageBoxRequest request{owner, text,
                            caption.isEmpty() ? QString::fromUtf8(kApplicationTitle) : caption,
                            icon, buttons};
  if (Hook()) return Hook()(request);

  // The texts keep CR LF line breaks, as a Windows box shows them; the widget wants plain
  // line feeds.
  QString shown = text;
  // Just the displayed copy changes: the request given to a hook holds the text with its CR LF
  // breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(ToQtIcon(icon), request.caption, shown, QMessageBox::NoButton, owner);
  // Without this Qt could take a message containing tags for rich text and hide part of it.
  box.setTextFormat(Qt::PlainText);
  QPushButton* first = nullptr;
  QPushButton* second = nullptr;
  int firstResult = IDOK;
  int secondResult = IDCANCEL;
  switch (buttons) {
    case MessageBoxButtons::kOk:
      first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      box.setEscapeButton(first);
      break;
    case MessageBoxButtons::kOkCancel:
      first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      second = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
      box.setEscapeButton(second);
      break;
    case MessageBoxButtons::kYesNo:
      first = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
      second = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
      firstResult = IDYES;
      secondResult = IDNO;
      box.setEscapeButton(second);
      break;
  }
  box.setDefaultButton(first);
  // Not shown while the open runs are being ended: no button was clicked, as when closed.
  ExecModal(box);
  if (second != nullptr && box.clickedButton() == second) return secondResult;
  // With no button clicked, clickedButton() is null and differs from both. A box with two buttons
  // then gives its second answer, so kYesNo returns IDNO, while a kOk box falls through to IDOK.
  if (second != nullptr && box.clickedButton() != first) return secondResult;
  return firstResult;
}

}  // namespace quillaro
