// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The window in front on an X display, as the window manager announces it in the root
// window's _NET_ACTIVE_WINDOW. Event-driven: the watch selects property changes on the root
// window of a connection that the program already reads (the desktop program's own), and
// looks at the window only when that property changes, so it costs nothing at rest.
//
// What it reports of a window (all of it text that other clients set, read with a length
// limit and made valid UTF-8, control characters as spaces):
//   - programs: the file name of the executable of the window's process (_NET_WM_PID, read
//     through /proc/PID/exe) where the window's client runs on this machine and the link
//     can be read, then the two WM_CLASS names (instance, class);
//   - title: _NET_WM_NAME, else WM_NAME (taken as Latin-1 where it is not UTF-8);
//   - own: the window's process is this program (its dialogs included).
//
// All calls on the thread that reads the connection's events.
#pragma once

#include <optional>
#include <string>

#include "settings/focus_rules.h"

namespace quillaro {

class X11FocusWatch {
 public:
  // Titles and names longer than this are cut (at a character's boundary).
  static constexpr std::size_t kMaxTextBytes = 1024;

  // Watches on `xcbConnection` (an xcb_connection_t*, which the caller owns and whose
  // events it hands to Handle) the root window of its first screen, adding property
  // changes to the events selected there before. `ownPid`: the process whose windows are
  // the program's own (0: this process).
  explicit X11FocusWatch(void* xcbConnection, int ownPid = 0);
  X11FocusWatch(const X11FocusWatch&) = delete;
  X11FocusWatch& operator=(const X11FocusWatch&) = delete;

  // Whether the window manager names the active window (_NET_SUPPORTED lists
  // _NET_ACTIVE_WINDOW). Without that nothing is ever reported.
  bool Supported() const { return supported_; }
  // One event of the connection (an xcb_generic_event_t*). True when it announced another
  // window in front; Read then says which. A change of _NET_SUPPORTED updates Supported.
  bool Handle(const void* xcbEvent);
  // The window in front now, read from the server (no window: id 0).
  ForegroundWindow Read() const;

 private:
  unsigned ActiveWindow() const;
  void CheckSupported();

  void* connection_;
  int ownPid_;
  std::string host_;  // this machine's name, to trust a window's process number
  unsigned root_ = 0;
  unsigned netActiveWindow_ = 0;
  unsigned netSupported_ = 0;
  unsigned netWmPid_ = 0;
  unsigned netWmName_ = 0;
  unsigned utf8String_ = 0;
  bool supported_ = false;
  std::optional<unsigned> last_;
};

}  // namespace quillaro
