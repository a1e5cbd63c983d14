// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/dialog_font.h"

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/dialog_templates.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

bool Installed(HDC dc, std::string_view face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  const std::wstring wide = Wide(face);
  if (wide.empty() || wide.size() >= LF_FACESIZE) return false;
  std::copy(wide.begin(), wide.end(), wanted.lfFaceName);
  bool found = false;
  ::EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

struct JapaneseFaces {
  std::vector<std::wstring> proportional;
  std::vector<std::wstring> fixed;
};

std::string AnyJapaneseFace(HDC dc) {
  LOGFONTW wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  JapaneseFaces faces;
  ::EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) -> int {
        auto& faces = *reinterpret_cast<JapaneseFaces*>(list);
        if (font->lfFaceName[0] == L'@' || font->lfFaceName[0] == L'\0') return 1;
        const bool fixed = (font->lfPitchAndFamily & 0x3) == FIXED_PITCH;
        (fixed ? faces.fixed : faces.proportional).emplace_back(font->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&faces), 0);
  for (std::vector<std::wstring>* list : {&faces.proportional, &faces.fixed}) {
    if (list->empty()) continue;
    return Utf8(*std::min_element(list->begin(), list->end()));
  }
  return {};
}

}  // namespace

std::string ChooseDialogFace(const std::function<bool(std::string_view face)>& installed,
                             std::string_view anyJapanese) {
  if (installed(kDialogFontFace)) return kDialogFontFace;
  for (const char* face : kDialogFallbackFaces) {
    if (installed(face)) return face;
  }
  if (!anyJapanese.empty()) return std::string(anyJapanese);
  return kDialogFontFace;
}

const std::string& DialogFontFace() {
  static const std::string face = [] {
    HDC dc = ::GetDC(nullptr);
    std::string chosen = ChooseDialogFace([dc](std::string_view f) { return Installed(dc, f); },
                                          AnyJapaneseFace(dc));
    ::ReleaseDC(nullptr, dc);
    return chosen;
  }();
  return face;
}

}  // namespace quillaro
