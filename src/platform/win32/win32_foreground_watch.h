// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The window in front on Windows, as the system announces it: WinEvent hooks on
// EVENT_SYSTEM_FOREGROUND and, for systems that do not announce the foreground (Wine),
// EVENT_OBJECT_FOCUS, both out of context, so that nothing runs in other processes and
// nothing is polled. A window may be reported more than once while it stays in front (the
// focus moving inside it); Wine reports no focus moving into this process's own windows.
// The events arrive through the message loop of the thread that made the watch, which
// must run one.
//
// What it reports of a window: programs, the file name of the executable of the window's
// process (QueryFullProcessImageNameW; empty where the process cannot be opened, such as
// one run by an administrator); the title (GetWindowTextW, cut to kMaxTitleUnits); own,
// whether the window belongs to this process (its dialogs included).
#pragma once

#include <functional>

#include "settings/focus_rules.h"

namespace quillaro {

class Win32ForegroundWatch {
 public:
  static constexpr int kMaxTitleUnits = 512;
  using Changed = std::function<void(const ForegroundWindow&)>;

  // Hooks on the calling thread; one watch per process at a time (a second is not
  // Supported).
  explicit Win32ForegroundWatch(Changed changed);
  ~Win32ForegroundWatch();
  Win32ForegroundWatch(const Win32ForegroundWatch&) = delete;
  Win32ForegroundWatch& operator=(const Win32ForegroundWatch&) = delete;

  // Whether the hook was set: without it nothing is ever reported.
  bool Supported() const { return hook_ != nullptr; }
  // What the watch reports of the top-level window `hwnd` (an HWND); id 0 for none.
  static ForegroundWindow Describe(void* hwnd);
  // The window in front now.
  static ForegroundWindow Current();

 private:
  static void Deliver(void* hwnd);
  friend struct Win32ForegroundWatchHook;

  Changed changed_;
  void* hook_ = nullptr;
  void* focusHook_ = nullptr;
};

}  // namespace quillaro
