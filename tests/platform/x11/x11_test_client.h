// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A test client for the X output: a managed, focused top-level window on its own X
// connection that records what reaches it. Used by the sink's tests, the headless mode's
// tests and the latency figures, always under with-xvfb.sh --wm.
//
// Include after gtest (Xlib's macros None, Bool, ... break gtest's headers).
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quillaro::test_support {

class X11TestClient {
 public:
  static constexpr std::chrono::seconds kEventTimeout{5};

  X11TestClient() = default;
  ~X11TestClient();
  X11TestClient(const X11TestClient&) = delete;
  X11TestClient& operator=(const X11TestClient&) = delete;

  // Connects to $DISPLAY, maps a 400x300 window and waits until the window manager has
  // made it the active, focused window. false when any step fails or times out.
  bool Open();

  // The next event within the timeout.
  std::optional<XEvent> NextEvent(std::chrono::steady_clock::duration timeout = kEventTimeout);
  // The first event that matches, skipping the others, within the timeout.
  std::optional<XEvent> WaitFor(const std::function<bool(const XEvent&)>& match,
                                std::chrono::steady_clock::duration timeout = kEventTimeout);
  // The next key or button event, skipping motion and everything else.
  std::optional<XEvent> NextInput();
  // Drops what has arrived so far.
  void Drain();

  Window ActiveWindow();
  std::vector<long> LongsProperty(Window w, Atom property, Atom type);

  Display* display() const { return display_; }
  Window window() const { return window_; }
  // The window's top-left corner on the screen.
  int originX() const { return originX_; }
  int originY() const { return originY_; }

  Atom wmProtocols = 0, wmDelete = 0, wmState = 0, netActive = 0, netWmState = 0;
  Atom maxVert = 0, maxHorz = 0;

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  Window window_ = 0;
  int originX_ = 0;
  int originY_ = 0;
};

}  // namespace quillaro::test_support
