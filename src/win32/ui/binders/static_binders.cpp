// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controls that only show: texts, the icon, group boxes.
#include "win32/ui/binders/binders.h"
#include "win32/ui/ui_resources.h"

namespace quillaro {
namespace {

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;
constexpr int kTwoLines = 16;  // dialog units: a static this high wraps its text

}  // namespace

ControlClass StaticBinder::Class(const ControlTemplate& c) const {
  // Texts set at run time may hold '&' (an assignment row "<...> & A"): shown as they
  // are. A text too long for its line ends in an ellipsis, and its tooltip (which needs the
  // mouse: SS_NOTIFY) shows it whole.
  DWORD style =
      (c.kind == ControlKind::kStaticCentre ? SS_CENTER : SS_LEFT) | SS_NOPREFIX | SS_NOTIFY;
  if (c.cy < kTwoLines) style |= SS_ENDELLIPSIS;
  return {L"STATIC", kStaticAtom, style, 0};
}

TextRoom StaticBinder::Room(HWND control, HDC dc, const std::wstring& text) const {
  const SIZE client = ClientSize(control);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  // A static of two lines or more wraps its text at words.
  if (client.cy >= 2 * metrics.tmHeight) return {WrappedHeight(dc, text, client.cx), client.cy};
  return {LineWidth(dc, text), client.cx};
}

void StaticBinder::Created(HWND control, const BinderContext& context) const {
  context.texts.Fit(control, ControlKind::kStatic, context.font);
}

void StaticBinder::Apply(HWND control, const ControlChange& change,
                         const BinderContext& context) const {
  ApplyText(control, ControlKind::kStatic, change, context);
}

ControlClass IconBinder::Class(const ControlTemplate&) const {
  return {L"STATIC", kStaticAtom, SS_ICON, 0};
}

void IconBinder::Created(HWND control, const BinderContext&) const {
  // The program's icon, not a resource of the module that builds the window.
  ::SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(ApplicationIcon()), 0);
}

void IconBinder::Apply(HWND, const ControlChange&, const BinderContext&) const {}

ControlClass GroupBoxBinder::Class(const ControlTemplate&) const {
  return {L"BUTTON", kButtonAtom, BS_GROUPBOX, 0};
}

TextRoom GroupBoxBinder::Room(HWND control, HDC dc, const std::wstring& text) const {
  // The caption sits on the frame, indented from both ends.
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  return {LineWidth(dc, text),
          static_cast<int>(ClientSize(control).cx - 2 * metrics.tmAveCharWidth)};
}

void GroupBoxBinder::Created(HWND control, const BinderContext& context) const {
  context.texts.Fit(control, ControlKind::kGroupBox, context.font);
}

void GroupBoxBinder::Apply(HWND control, const ControlChange& change,
                           const BinderContext& context) const {
  ApplyText(control, ControlKind::kGroupBox, change, context);
}

}  // namespace quillaro
