// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The face the dialogs are drawn in: the templates' own (kDialogFontFace) where it is
// installed, else a Japanese UI face that is. A Windows without the template's font would
// otherwise draw the dialogs in whatever it substitutes, whose Japanese glyphs may be far
// wider or missing. The size and the text-fit rule (pages/text_fit.h) stay the same.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillaro {

// Japanese UI faces for the dialogs where kDialogFontFace is not installed, in order.
inline constexpr const char* kDialogFallbackFaces[] = {"MS UI Gothic", "Meiryo UI", "Yu Gothic UI"};

// kDialogFontFace when `installed` says so, else the first installed of
// kDialogFallbackFaces, else `anyJapanese` (an installed face with Japanese glyphs; empty
// when there is none), else kDialogFontFace, which the system then substitutes. Faces are
// UTF-8.
std::string ChooseDialogFace(const std::function<bool(std::string_view face)>& installed,
                             std::string_view anyJapanese);

// ChooseDialogFace on this system's fonts: a face is installed when the font enumeration
// knows it (a Japanese system also knows a face by its English name); `anyJapanese` is the
// first proportional face in name order that has Japanese glyphs (a fixed-pitch one when
// there is no proportional one), vertical faces ("@...") left out. Looked up once.
const std::string& DialogFontFace();

}  // namespace quillaro
