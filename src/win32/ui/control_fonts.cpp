// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/control_fonts.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "win32/ui/binders/control_binder.h"
#include "win32/ui/win32_text.h"

namespace quillaro {

int LineWidth(HDC dc, const std::wstring& text) {
  SIZE size{0, 0};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return static_cast<int>(size.cx);
}

int WrappedHeight(HDC dc, const std::wstring& text, int width) {
  RECT rect{0, 0, width, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  return static_cast<int>(rect.bottom - rect.top);
}

SIZE ClientSize(HWND control) {
  RECT client{};
  ::GetClientRect(control, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

TextRoom MeasureText(HWND control, ControlKind kind, HFONT font, const std::wstring& text) {
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  const TextRoom room = BinderFor(kind).Room(control, dc, text);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return room;
}

TextRoom MeasureControl(HWND control, ControlKind kind) {
  const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  return MeasureText(control, kind, font, TextOfWindow(control));
}

ControlTexts::~ControlTexts() {
  for (const auto& [base, forms] : forms_) {
    for (HFONT form : forms) {
      // The base font stands in the list too, but is the caller's to delete.
      if (form != base) ::DeleteObject(form);
    }
  }
}

// Builds the variants at the first request for a base font and returns the cached ones after that.
const std::vector<HFONT>& ControlTexts::Forms(HFONT base) {
  if (const auto it = forms_.find(base); it != forms_.end()) return it->second;
  LOGFONTW natural{};
  ::GetObjectW(base, sizeof natural, &natural);
  HDC dc = ::GetDC(nullptr);
  std::vector<HFONT>& forms = forms_[base];
  for (const TextForm& form : kTextForms) {
    if (form == TextForm{100, 0}) {
      forms.push_back(base);
      continue;
    }
    LOGFONTW font = natural;
    // The height is negative for a character height, positive for a cell height.
    if (form.smallerPixels != 0) {
      // Moves the height towards zero whichever its sign: with 2 pixels less, -13 becomes -11 and
      // 16 becomes 14.
      font.lfHeight += font.lfHeight < 0 ? form.smallerPixels : -form.smallerPixels;
    }
    // Zero lets the font mapper pick the natural width for the new height, which the condensing
    // below starts from.
    font.lfWidth = 0;
    HFONT upright = ::CreateFontIndirectW(&font);
    if (form.widthPercent != 100) {
      // Condensed glyphs: the average width of the upright font at this height, scaled.
      HGDIOBJ old = ::SelectObject(dc, upright);
      TEXTMETRICW metrics{};
      ::GetTextMetricsW(dc, &metrics);
      ::SelectObject(dc, old);
      ::DeleteObject(upright);
      // Rounded to the nearest: an average of 7 at 85 percent gives (595 + 50) / 100 = 6. At least
      // 1, since 0 would mean the natural width again.
      font.lfWidth = std::max<LONG>(1, (metrics.tmAveCharWidth * form.widthPercent + 50) / 100);
      upright = ::CreateFontIndirectW(&font);
    }
    // The base font replaces one that could not be created, so the indexes still match kTextForms.
    forms.push_back(upright != nullptr ? upright : base);
  }
  ::ReleaseDC(nullptr, dc);
  return forms;
}

TextFit ControlTexts::Choose(HWND control, ControlKind kind, HFONT base, const std::wstring& text) {
  const std::vector<HFONT>& forms = Forms(base);
  return ChooseTextForm([&](const TextForm& form) {
    const auto index = static_cast<std::size_t>(&form - kTextForms);
    return MeasureText(control, kind, forms[index], text).Fits();
  });
}

void ControlTexts::Fit(HWND control, ControlKind kind, HFONT base) {
  if (control == nullptr || base == nullptr) return;
  const std::wstring text = TextOfWindow(control);
  const TextFit fit = text.empty() ? TextFit{} : Choose(control, kind, base, text);
  const HFONT chosen = Forms(base)[fit.form];
  if (reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)) != chosen) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
  }
  SetTip(control, fit.whole ? nullptr : &text);
}

void ControlTexts::FitItems(HWND control, ControlKind kind, HFONT base) {
  if (control == nullptr || base == nullptr) return;
  const HFONT chosen = Forms(base)[Choose(control, kind, base, std::wstring()).form];
  if (reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)) != chosen) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
  }
}

// A null text removes the control's tip. tipped_ records whether the tool is registered, which
// decides between adding and updating it.
void ControlTexts::SetTip(HWND control, const std::wstring* text) {
  const auto known = tipped_.find(control);
  const bool has = known != tipped_.end() && known->second;
  if (text == nullptr && !has) return;
  // One tooltip window serves all tips and is created when the first is needed.
  if (tips_ == nullptr) {
    tips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              ::GetParent(control), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (tips_ == nullptr) return;
  }
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The tool is identified by the control's handle, and the tooltip subclasses the control to see
  // its mouse messages.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  if (text == nullptr) {
    ::SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Makes a later text add the tool anew instead of updating one that is gone.
    tipped_[control] = false;
    return;
  }
  // lpszText wants a writable pointer, hence the copy.
  std::wstring copy = *text;
  tool.lpszText = copy.data();
  ::SendMessageW(tips_, has ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
  tipped_[control] = true;
}

}  // namespace quillaro
