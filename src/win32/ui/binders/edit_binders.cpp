// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The edit box and the key box.
#include "win32/ui/binders/binders.h"
#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

constexpr WORD kEditAtom = 0x0081;
// A look in the key box's user data: the editable bit above the text's COLORREF.
constexpr LONG_PTR kEditableLook = LONG_PTR{1} << 24;

ControlClass EditClass(DWORD extraStyle) {
  return {L"EDIT", kEditAtom, ES_LEFT | ES_AUTOHSCROLL | extraStyle, WS_EX_CLIENTEDGE};
}

TextRoom EditRoom(HWND control, HDC dc, const std::wstring& text) {
  const int border = 2 * ::GetSystemMetrics(SM_CXBORDER) + 2;
  return {LineWidth(dc, text), static_cast<int>(ClientSize(control).cx - border)};
}

std::optional<Event> FocusEvent(int id, int code) {
  if (code == EN_SETFOCUS) return Event::Focus(id, true);
  if (code == EN_KILLFOCUS) return Event::Focus(id, false);
  return std::nullopt;
}

}  // namespace

ControlClass EditBinder::Class(const ControlTemplate&) const {
  return EditClass(0);
}

TextRoom EditBinder::Room(HWND control, HDC dc, const std::wstring& text) const {
  return EditRoom(control, dc, text);
}

void EditBinder::Created(HWND control, const BinderContext& context) const {
  context.texts.Fit(control, ControlKind::kEdit, context.font);
}

std::optional<Event> EditBinder::Command(HWND control, int id, int code) const {
  if (code == EN_CHANGE) return Event::EditChange(id, Utf8(TextOfWindow(control)));
  return FocusEvent(id, code);
}

void EditBinder::Apply(HWND control, const ControlChange& change,
                       const BinderContext& context) const {
  ApplyText(control, ControlKind::kEdit, change, context);
}

ControlClass KeyBoxBinder::Class(const ControlTemplate&) const {
  return EditClass(ES_READONLY);
}

TextRoom KeyBoxBinder::Room(HWND control, HDC dc, const std::wstring& text) const {
  return EditRoom(control, dc, text);
}

void KeyBoxBinder::Created(HWND control, const BinderContext& context) const {
  context.texts.Fit(control, ControlKind::kEdit, context.font);
}

std::optional<Event> KeyBoxBinder::Command(HWND, int id, int code) const {
  // Its text is the model's alone: only the focus is news.
  return FocusEvent(id, code);
}

HBRUSH KeyBoxBinder::Colour(HWND control, HDC dc) const {
  const LONG_PTR look = ::GetWindowLongPtrW(control, GWLP_USERDATA);
  if ((look & kEditableLook) == 0) return nullptr;
  // Drawn like an editable box: the look's text on the window colour.
  ::SetTextColor(dc, static_cast<COLORREF>(look & 0xFFFFFF));
  ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
  return ::GetSysColorBrush(COLOR_WINDOW);
}

void KeyBoxBinder::Apply(HWND control, const ControlChange& change,
                         const BinderContext& context) const {
  ApplyText(control, ControlKind::kEdit, change, context);
  if (change.look) {
    const EditLook& look = *change.look;
    const LONG_PTR packed =
        look.editable
            ? kEditableLook | static_cast<LONG_PTR>(RGB(look.text.r, look.text.g, look.text.b))
            : 0;
    ::SetWindowLongPtrW(control, GWLP_USERDATA, packed);
    ::InvalidateRect(control, nullptr, TRUE);
  }
}

}  // namespace quillaro
