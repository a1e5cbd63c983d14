// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "support/screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

namespace quillaro {

// Renders a widget to a PNG file; a failed write only logs a warning, so the calling test goes on.
void SaveScreenshot(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("QUILLARO_SCREENSHOT_DIR");
  if (dir.isEmpty() || widget == nullptr) return;
  QDir().mkpath(dir);
  widget->ensurePolished();
  if (widget->layout() != nullptr) widget->layout()->activate();
  // Delivers events that the polish and layout steps may have posted, so that the grab shows their
  // results.
  QCoreApplication::processEvents();
  const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
  if (!widget->grab().save(path)) qWarning("could not write %s", qPrintable(path));
}

}  // namespace quillaro
