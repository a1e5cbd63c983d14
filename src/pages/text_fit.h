// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// How a control's text is made to show whole in the dialog font that a host has.
//
// The templates name a Windows font (kDialogFontFace) that Linux desktops and Wine do not
// have; there a host draws them with a stand-in whose glyphs may be wider. A host measures
// each text in the control it is in, against the room the control gives it (its width,
// less what the control draws beside the text: a radio's circle, a button's bevel, a
// drop-down's arrow; for a static more than one line high, its height as the text wraps),
// and draws it in the first of kTextForms that fits, starting from its own dialog font.
// Controls never move or grow. A text that fits in no form stays in the dialog font itself
// (squeezed glyphs would only show a little more of a text that is cut all the same), ends
// in an ellipsis where the control can draw one, and the control shows it whole as its
// tooltip. A list keeps one form for all its rows; a row that does not fit shows itself as
// its tooltip.
//
// Every front end uses the same forms and the same choice, so that a check of the texts
// (every template with its longest texts) means the same on each.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace quillaro {

// One form of the host's dialog font: its glyphs at `widthPercent` of their width and its
// height reduced by `smallerPixels` pixels.
struct TextForm {
  int widthPercent;
  int smallerPixels;
  friend bool operator==(const TextForm&, const TextForm&) = default;
};

// Widest first: the font itself, narrower glyphs down to four fifths of their width, then
// the narrowest glyphs one pixel lower.
inline constexpr TextForm kTextForms[] = {
    {100, 0}, {94, 0}, {88, 0}, {84, 0}, {80, 0}, {80, 1},
};

struct TextFit {
  std::size_t form = 0;  // index into the forms
  bool whole = true;     // false: fits in none; drawn in the first, shown as a tooltip
};

// The first of `forms` in which `fits` holds; the first form, not whole, when none does.
TextFit ChooseTextForm(const std::function<bool(const TextForm&)>& fits,
                       std::span<const TextForm> forms = kTextForms);

}  // namespace quillaro
