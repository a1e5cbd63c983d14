// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/control_fonts.h"
#include "win32/ui/win32_text.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace quillaro {
namespace {

// Makes a control's text fit by trying variants of its font. Fit takes the variants of the base
// font from Forms, has ChooseTextForm judge them by what MeasureText finds for each, sets the
// chosen one and hands the text to a tooltip when the fit is not whole. The variants are cached
// per base font in the order of kTextForms, and Fit finds them by that index. Fonts created here
// belong to ControlTexts and are deleted with it, so no control may still draw with them then.
std::vector<std::wstring> Items(HWND control, ControlKind kind) {
  const bool list = kind == ControlKind::kListBox;
  const UINT countMessage = list ? LB_GETCOUNT : CB_GETCOUNT;
  const UINT lengthMessage = list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
  const UINT textMessage = list ? LB_GETTEXT : CB_GETLBTEXT;
  std::vector<std::wstring> items;
  const LRESULT count = ::SendMessageW(control, countMessage, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = ::SendMessageW(control, lengthMessage, static_cast<WPARAM>(i), 0);
    // A negative length is the control's error answer; the item is left out.
    if (length < 0) continue;
    // One element more than the length, for the null the control writes; the resize below cuts it
    // off again.
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(control, textMessage, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    items.push_back(std::move(item));
  }
  return items;
}

bool TakesText(ControlKind kind) {
  switch (kind) {
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre:
    case ControlKind::kGroupBox:
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
    case ControlKind::kRadio:
    case ControlKind::kCheckBox:
    case ControlKind::kEdit:
      return true;
    default:
      return false;
  }
}

// Width of one line of text; the height of the lines it wraps into within `wrapWidth`.
SIZE Extent(HDC dc, const std::wstring& text, int wrapWidth) {
  SIZE size{0, 0};
  // Without a wrap width the text is measured as a single line.
  if (wrapWidth <= 0) {
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  }
  // DT_CALCRECT draws nothing; it adjusts this rectangle to the wrapped lines, starting from the
  // given width.
  RECT rect{0, 0, wrapWidth, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  size.cx = rect.right - rect.left;
  size.cy = rect.bottom - rect.top;
  return size;
}

}  // namespace

// Compares what the text needs with what the control's client area offers, in pixels. Both figures
// are widths, except for a wrapping static, where both are heights.
TextRoom MeasureText(HWND control, ControlKind kind, HFONT font, const std::wstring& text) {
  TextRoom room;
  RECT client{};
  ::GetClientRect(control, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  HDC dc = ::GetDC(control);
  // Extents depend on the font selected into the DC. The previous one goes back before the DC is
  // released.
  HGDIOBJ old = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  const int average = metrics.tmAveCharWidth;

  // Keeps the widest of several lines: items of 40, 90 and 60 pixels leave needed at 90.
  auto line = [&](const std::wstring& t, int available) {
    room.needed = std::max(room.needed, static_cast<int>(Extent(dc, t, 0).cx));
    room.available = available;
  };
  switch (kind) {
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre:
      // With a font 13 pixels high, a static 26 high is measured as wrapping, one 25 high as a
      // single line.
      if (height >= 2 * metrics.tmHeight) {
        // A static of two lines or more wraps its text at words.
        room.needed = Extent(dc, text, width).cy;
        room.available = height;
      } else {
        line(text, width);
      }
      break;
    case ControlKind::kGroupBox:
      // The caption sits on the frame, indented from both ends.
      line(text, width - 2 * average);
      break;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
      // Inside the frame, the default button's extra border and the focus rectangle.
      line(text, width - 6);
      break;
    case ControlKind::kRadio:
    case ControlKind::kCheckBox:
      // After the check mark and a gap of half a character.
      line(text, width - (::GetSystemMetrics(SM_CXMENUCHECK) + average / 2));
      break;
    case ControlKind::kEdit:
      line(text, width - 2 * ::GetSystemMetrics(SM_CXBORDER) - 2);
      break;
    case ControlKind::kListBox:
      for (const std::wstring& item : Items(control, kind)) line(item, width - 2);
      // An empty list never reaches line(), so the width is filled in here.
      if (room.available == 0) room.available = width - 2;
      break;
    case ControlKind::kComboList: {
      // The closed box shows the selected item beside its drop-down button.
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      // An estimate that stands only when GetComboBoxInfo fails.
      int available = width - ::GetSystemMetrics(SM_CXVSCROLL) - 4;
      if (::GetComboBoxInfo(control, &info)) available = info.rcItem.right - info.rcItem.left;
      for (const std::wstring& item : Items(control, kind)) line(item, available);
      room.available = available;
      break;
    }
    case ControlKind::kSlider:
    case ControlKind::kIcon:
      break;
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return room;
}

TextRoom MeasureControl(HWND control, ControlKind kind) {
  const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  const bool list = kind == ControlKind::kListBox || kind == ControlKind::kComboList;
  // Lists pass no text because MeasureText reads their items itself.
  return MeasureText(control, kind, font, list ? std::wstring() : TextOfWindow(control));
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

void ControlTexts::Fit(HWND control, ControlKind kind, HFONT base) {
  if (control == nullptr || base == nullptr) return;
  // List boxes, sliders and icons keep their font.
  if (!TakesText(kind) && kind != ControlKind::kComboList) return;
  const bool list = kind == ControlKind::kComboList;
  const std::wstring text = list ? std::wstring() : TextOfWindow(control);
  const std::vector<HFONT>& forms = Forms(base);
  TextFit fit;
  // Empty text is not measured; the defaults of TextFit then decide. A combo box is, as its text
  // is in its items.
  if (list || !text.empty()) {
    fit = ChooseTextForm([&](const TextForm& form) {
      // The index comes from the element's address, so ChooseTextForm must pass a reference into
      // kTextForms itself, not a copy.
      const auto index = static_cast<std::size_t>(&form - kTextForms);
      return MeasureText(control, kind, forms[index], text).Fits();
    });
  }
  const HFONT chosen = forms[fit.form];
  // Setting the font redraws the control, so it is skipped when nothing changes.
  if (reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)) != chosen) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
  }
  // A list's items are not shown in tooltips: an open list shows them whole.
  if (!list) SetTip(control, fit.whole ? nullptr : &text);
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
