// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Screenshots of the settings windows, for looking at the layouts.
#pragma once

#include <QString>

class QWidget;

namespace quillaro {

// Writes the widget as <name>.png to $QUILLARO_SCREENSHOT_DIR; does nothing when that is
// unset. The widget is laid out and polished first, so a window need not be shown.
void SaveScreenshot(QWidget* widget, const QString& name);

}  // namespace quillaro
