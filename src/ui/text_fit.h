// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The texts of the Qt controls made to show whole (pages/text_fit.h): the room each kind of
// control gives its text in this style (measured by its binder, binders/control_binder.h),
// and the form of the dialog font a control's text is drawn in.
#pragma once

#include <QFont>
#include <QString>

#include "pages/dialog_templates.h"
#include "pages/text_fit.h"

class QListWidget;
class QWidget;

namespace quillaro {

// What a text needs and what its control has for it, in pixels: widths for a text on one
// line, heights for a static that wraps.
struct TextRoom {
  int needed = 0;
  int available = 0;
  bool Fits() const { return needed <= available; }
};

// `base` in `form`: condensed glyphs, fewer pixels high.
QFont FontInForm(const QFont& base, const TextForm& form);

// Whole pixels, as a text is laid out (a width of 40.0001 needs 40).
int TextPixels(double value);
// The width of `text` on one line in `font`, in whole pixels.
int TextWidth(const QFont& font, const QString& text);

// The room of `text` in `control` (built for a control of `kind`) drawn in `font`. A list
// box measures one row; a control without text needs nothing.
TextRoom MeasureText(const QWidget& control, ControlKind kind, const QFont& font,
                     const QString& text);
// The same for the control's own text (a drop-down list: its widest item) in its own font.
TextRoom MeasureControl(const QWidget& control, ControlKind kind);

// Draws the control's text in the first form of `base` it fits in; one that fits in none
// stays in `base` and becomes the control's tooltip. A list box keeps `base` and shows a
// row that does not fit as its tooltip when the pointer rests on it (ListRowTooltip).
// Kinds without text are left alone.
void FitControlText(QWidget& control, ControlKind kind, const QFont& base);

// How far a group box's caption stands in from each side of its frame, in pixels: one
// average character of `font`.
int GroupCaptionIndent(const QFont& font);

// The width a list row's text has: the view without its frame, less a scroll bar when the
// rows need one, less the item's text margins.
int ListRowWidth(const QListWidget& list);

// The tooltip of list row `row`: its text when the row cannot show it whole, else empty.
QString ListRowTooltip(const QListWidget& list, int row);

}  // namespace quillaro
