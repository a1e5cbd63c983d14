// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/fatal_error.h"

#include <QMessageBox>

#include "app/app_icons.h"
#include "ui/modal_runs.h"

namespace quillaro {

// Shows a fatal error in a modal box: FatalErrorText supplies the words, their "\r\n" breaks
// become "\n", and ShowFatalErrorBox hands the result to a QMessageBox run through ExecModal.
QString FatalErrorBoxText(FatalError error) {
  const std::string_view text = FatalErrorText(error);
  // The size is passed along because a string_view need not end in a null character.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

void ShowFatalErrorBox(FatalError error) {
  UseApplicationIcon();
  QMessageBox box(QMessageBox::Critical,
                  QString::fromUtf8(kFatalErrorCaption.data(),
                                    static_cast<qsizetype>(kFatalErrorCaption.size())),
                  FatalErrorBoxText(error), QMessageBox::Ok);
  ExecModal(box);
}

}  // namespace quillaro
