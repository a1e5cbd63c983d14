// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/binders/control_binder.h"

#include "win32/ui/win32_text.h"

namespace quillaro {

TextRoom ControlBinder::Room(HWND, HDC, const std::wstring&) const {
  return {};
}

void ControlBinder::Created(HWND, const BinderContext&) const {}

std::optional<Event> ControlBinder::Command(HWND, int, int) const {
  return std::nullopt;
}

std::optional<Event> ControlBinder::Scroll(HWND, int, int) const {
  return std::nullopt;
}

Notified ControlBinder::Notify(const NMHDR&) const {
  return {};
}

HBRUSH ControlBinder::Colour(HWND, HDC) const {
  return nullptr;
}

void ApplyText(HWND control, ControlKind kind, const ControlChange& change,
               const BinderContext& context) {
  if (!change.text) return;
  ::SetWindowTextW(control, Wide(*change.text).c_str());
  context.texts.Fit(control, kind, context.font);
}

}  // namespace quillaro
