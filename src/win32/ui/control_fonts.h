// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Texts that show whole in their controls, by the rule of pages/text_fit.h: a control's text
// is measured in each of the shared text forms of the dialog font (condensed glyphs down to
// four fifths of their width, then one pixel less height) against the room the control
// gives it, and drawn in the first that fits. A text that fits in none keeps the dialog
// font, ends in an ellipsis where the control can draw one, and shows whole in a tooltip of
// the control. Controls never move or grow.
#pragma once

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/dialog_templates.h"
#include "pages/text_fit.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace quillaro {

// What a control's text needs and what the control has for it, in pixels: widths for a
// text on one line, heights for a text that wraps (a static two or more lines high).
struct TextRoom {
  int needed = 0;
  int available = 0;
  bool Fits() const { return needed <= available; }
};

// The room of `text` in `control` (of `kind`) drawn in `font`, as the kind's binder gives
// it. A list or drop-down list is measured by its widest item; a control without text
// needs nothing.
TextRoom MeasureText(HWND control, ControlKind kind, HFONT font, const std::wstring& text);
// The same with the control's own text and font (WM_GETFONT); a list by its items.
TextRoom MeasureControl(HWND control, ControlKind kind);

// What the measures are made of, in the font selected into `dc`: the width of `text` on one
// line; the height of the lines it wraps into, at words, within `width`.
int LineWidth(HDC dc, const std::wstring& text);
int WrappedHeight(HDC dc, const std::wstring& text, int width);
// The size of a control's client area.
SIZE ClientSize(HWND control);

// The narrower fonts and the tooltips of one window's controls; the fonts are deleted with
// the object, after the window.
class ControlTexts {
 public:
  ControlTexts() = default;
  ~ControlTexts();
  ControlTexts(const ControlTexts&) = delete;
  ControlTexts& operator=(const ControlTexts&) = delete;

  // Gives `control` the font its text fits in (see above), starting from the dialog font
  // `base`, and its tooltip when it fits in none.
  void Fit(HWND control, ControlKind kind, HFONT base);
  // The same for a list's items, without a tooltip: an open list shows them whole.
  void FitItems(HWND control, ControlKind kind, HFONT base);

 private:
  // `base` and its forms, one for each of kTextForms.
  const std::vector<HFONT>& Forms(HFONT base);
  // The first form that `text` (empty: the items) fits in.
  TextFit Choose(HWND control, ControlKind kind, HFONT base, const std::wstring& text);
  void SetTip(HWND control, const std::wstring* text);

  std::map<HFONT, std::vector<HFONT>> forms_;  // the base itself among them, not owned
  HWND tips_ = nullptr;                        // destroyed with its owner, the dialog
  std::map<HWND, bool> tipped_;
};

}  // namespace quillaro
