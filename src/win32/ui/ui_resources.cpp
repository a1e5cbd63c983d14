// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/ui_resources.h"

#include <commctrl.h>

namespace quillaro {
namespace {

constexpr WORD kApplicationIconId = 128;

HICON g_setIcon = nullptr;

}  // namespace

HINSTANCE UiModule() {
  return ::GetModuleHandleW(nullptr);
}

void EnsureCommonControls() {
  static const bool done = [] {
    INITCOMMONCONTROLSEX init{sizeof init,
                              ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    return ::InitCommonControlsEx(&init) != FALSE;
  }();
  (void)done;
}

HICON ApplicationIcon() {
  if (g_setIcon != nullptr) return g_setIcon;
  // Loaded once; a shared icon of the module, never destroyed.
  static const HICON resource =
      static_cast<HICON>(::LoadImageW(UiModule(), MAKEINTRESOURCEW(kApplicationIconId), IMAGE_ICON,
                                      0, 0, LR_DEFAULTSIZE | LR_SHARED));
  return resource;
}

void SetApplicationIcon(HICON icon) {
  g_setIcon = icon;
}

}  // namespace quillaro
