// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Push buttons, check boxes and radios.
#include "win32/ui/binders/binders.h"

#include <commctrl.h>

#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

constexpr WORD kButtonAtom = 0x0080;
constexpr int kFocusGap = 2;  // clear pixels between the text and its focus rectangle

// Where a check box's or radio's label begins, in the font selected into `dc`: after the
// mark (12 pixels at 96 dpi, and one) and half a digit's width, as the button lays it out.
int LabelLeft(HWND control, HDC dc) {
  INT digit = 0;
  ::GetCharWidth32W(dc, L'0', L'0', &digit);
  return ::MulDiv(12, static_cast<int>(::GetDpiForWindow(control)), 96) + 1 + digit / 2;
}

// A check box's or radio's focus rectangle. The button's own hugs the text's advance, so a
// last glyph whose ink reaches its advance runs into it; this one leaves two clear pixels
// on each side of the text, and stays inside the control where the text fills it. Drawn
// dot by dot rather than inverted, so that a repaint of a focused button keeps it.
LRESULT DrawCheckFocus(const NMCUSTOMDRAW& draw) {
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT | CDRF_SKIPPOSTPAINT;
  if (draw.dwDrawStage != CDDS_POSTPAINT || (draw.uItemState & CDIS_FOCUS) == 0) {
    return CDRF_DODEFAULT;
  }
  HWND control = draw.hdr.hwndFrom;
  HDC dc = draw.hdc;
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  RECT client{};
  ::GetClientRect(control, &client);
  RECT room = client;
  room.left += LabelLeft(control, dc);
  const std::wstring text = TextOfWindow(control);
  RECT extent = room;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  const int height = extent.bottom - extent.top;
  const int top = room.top + (room.bottom - room.top - height) / 2;
  RECT focus{room.left - kFocusGap, top, extent.right + kFocusGap + 1, top + height};
  RECT inside{};
  if (!::IntersectRect(&inside, &focus, &client)) return CDRF_DODEFAULT;
  const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
  for (int x = inside.left; x < inside.right; x += 2) {
    ::SetPixel(dc, x, inside.top, ink);
    ::SetPixel(dc, x, inside.bottom - 1, ink);
  }
  for (int y = inside.top; y < inside.bottom; y += 2) {
    ::SetPixel(dc, inside.left, y, ink);
    ::SetPixel(dc, inside.right - 1, y, ink);
  }
  return CDRF_DODEFAULT;
}

}  // namespace

ControlClass PushButtonBinder::Class(const ControlTemplate& c) const {
  const DWORD style = c.kind == ControlKind::kDefPushButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  return {L"BUTTON", kButtonAtom, style, 0};
}

TextRoom PushButtonBinder::Room(HWND control, HDC dc, const std::wstring& text) const {
  // Inside the frame, the default button's extra border and the focus rectangle.
  return {LineWidth(dc, text), static_cast<int>(ClientSize(control).cx - 6)};
}

void PushButtonBinder::Created(HWND control, const BinderContext& context) const {
  context.texts.Fit(control, ControlKind::kPushButton, context.font);
}

std::optional<Event> PushButtonBinder::Command(HWND, int id, int code) const {
  if (code != BN_CLICKED) return std::nullopt;
  return Event::Click(id);
}

void PushButtonBinder::Apply(HWND control, const ControlChange& change,
                             const BinderContext& context) const {
  ApplyText(control, ControlKind::kPushButton, change, context);
}

TextRoom CheckableBinder::Room(HWND control, HDC dc, const std::wstring& text) const {
  // From where the label begins to the control's right edge, less the focus rectangle's
  // gap and its own column: a text that fills the room keeps its last glyph clear of it.
  const int room =
      static_cast<int>(ClientSize(control).cx) - LabelLeft(control, dc) - kFocusGap - 1;
  return {LineWidth(dc, text), room};
}

void CheckableBinder::Created(HWND control, const BinderContext& context) const {
  context.texts.Fit(control, ControlKind::kCheckBox, context.font);
}

std::optional<Event> CheckableBinder::Command(HWND control, int id, int code) const {
  if (code != BN_CLICKED) return std::nullopt;
  return Event::Click(
      id, ::SendMessageW(control, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED));
}

Notified CheckableBinder::Notify(const NMHDR& header) const {
  if (header.code != static_cast<UINT>(NM_CUSTOMDRAW)) return {};
  return {true, DrawCheckFocus(*reinterpret_cast<const NMCUSTOMDRAW*>(&header)), std::nullopt};
}

void CheckableBinder::Apply(HWND control, const ControlChange& change,
                            const BinderContext& context) const {
  ApplyText(control, ControlKind::kCheckBox, change, context);
  if (change.checked) {
    ::SendMessageW(control, BM_SETCHECK, *change.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

ControlClass CheckBoxBinder::Class(const ControlTemplate&) const {
  return {L"BUTTON", kButtonAtom, BS_AUTOCHECKBOX, 0};
}

ControlClass RadioBinder::Class(const ControlTemplate&) const {
  return {L"BUTTON", kButtonAtom, BS_AUTORADIOBUTTON, 0};
}

}  // namespace quillaro
