// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The desktop program's watch of the window in front: on X11, the window manager's
// _NET_ACTIVE_WINDOW on Qt's own display connection, whose events Qt hands to this filter
// (no thread, no timer, nothing at rest). It reports each window to the following and
// tells the following, once and when it changes, whether it can work here: not in a
// Wayland session (the X server sees only its own clients' windows), not without a window
// manager that announces the active window, not on another Qt platform (a test's
// offscreen one).
#pragma once

#include <QAbstractNativeEventFilter>
#include <memory>

namespace quillaro {

class ForegroundFollowing;
class X11FocusWatch;

class ForegroundWatch final : public QAbstractNativeEventFilter {
 public:
  // Starts watching where it can; `following` outlives the watch.
  explicit ForegroundWatch(ForegroundFollowing& following);
  ~ForegroundWatch() override;
  ForegroundWatch(const ForegroundWatch&) = delete;
  ForegroundWatch& operator=(const ForegroundWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void TellAvailability();

  ForegroundFollowing& following_;
  std::unique_ptr<X11FocusWatch> watch_;
  bool supported_ = false;
};

}  // namespace quillaro
