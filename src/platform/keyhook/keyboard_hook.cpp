// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/keyhook/keyboard_hook.h"

#include <windows.h>

namespace quillaro {

namespace {

// The hook of this thread; the hook procedure finds its handler through it.
thread_local ThreadKeyboardHook* t_active = nullptr;

}  // namespace

struct KeyboardHookProc {
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    ThreadKeyboardHook* hook = t_active;
    if (hook == nullptr) return 1;
    if (code < 0) {
      return ::CallNextHookEx(static_cast<HHOOK>(hook->hook_), code, wParam, lParam);
    }
    // A copy: the handler may remove the hook, and with it the handler itself.
    const ThreadKeyboardHook::Handler handler = hook->handler_;
    if (handler) handler(static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam));
    return 1;  // discarded: neither the box nor its dialog sees the keystroke
  }
};

ThreadKeyboardHook::~ThreadKeyboardHook() {
  Remove();
}

bool ThreadKeyboardHook::Install(Handler handler) {
  Remove();
  if (t_active != nullptr) t_active->Remove();
  HHOOK hook =
      ::SetWindowsHookExW(WH_KEYBOARD, &KeyboardHookProc::Proc, nullptr, ::GetCurrentThreadId());
  if (hook == nullptr) return false;
  hook_ = hook;
  handler_ = std::move(handler);
  t_active = this;
  return true;
}

void ThreadKeyboardHook::Remove() {
  if (hook_ == nullptr) return;
  ::UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
  hook_ = nullptr;
  handler_ = nullptr;
  if (t_active == this) t_active = nullptr;
}

}  // namespace quillaro
