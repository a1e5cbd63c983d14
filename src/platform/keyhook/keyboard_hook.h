// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Key capture for a key box: a keyboard hook of the calling thread that takes every
// keystroke before the thread's windows see it and hands over its virtual-key code and
// keystroke parameter (repeat count, scan code, extended-key flag, context code, previous
// state and transition, as the system gives them). Presses and releases alike, Tab, Enter,
// Esc and Alt combinations included; the keystroke is then discarded.
//
// The hook watches only the thread that installs it (SetWindowsHookEx with WH_KEYBOARD
// and that thread's id): keys typed into other programs are never seen. Install it when
// the key box gets the focus and remove it when the box loses it; the handler runs on
// that thread, inside its message retrieval. One hook per thread: installing a second
// one removes the first.
#pragma once

#include <cstdint>
#include <functional>

namespace quillaro {

class ThreadKeyboardHook {
 public:
  using Handler = std::function<void(std::int32_t vkey, std::int32_t lparam)>;

  ThreadKeyboardHook() = default;
  ~ThreadKeyboardHook();  // removes the hook
  ThreadKeyboardHook(const ThreadKeyboardHook&) = delete;
  ThreadKeyboardHook& operator=(const ThreadKeyboardHook&) = delete;

  // Installs the hook for the calling thread, replacing one this object installed before.
  // false when the system refuses it: the box then takes no keys.
  bool Install(Handler handler);
  // Removes the hook; nothing when none is installed. Safe inside the handler.
  void Remove();
  bool Installed() const { return hook_ != nullptr; }

 private:
  friend struct KeyboardHookProc;
  void* hook_ = nullptr;  // the HHOOK
  Handler handler_;
};

}  // namespace quillaro
