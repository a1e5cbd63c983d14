// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/desktop_display.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace quillaro {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string PrepareDesktopDisplay() {
  const std::string_view platform = Environment("QT_QPA_PLATFORM");
  if (!platform.empty() && !platform.starts_with("xcb")) return {};
  // Qt would otherwise prefer its Wayland platform in a Wayland session when its plugin is
  // installed, where neither the X11 output nor the window functions work.
  if (platform.empty()) setenv("QT_QPA_PLATFORM", "xcb", 1);

  const std::string_view display = Environment("DISPLAY");
  if (display.empty()) {
    if (!Environment("WAYLAND_DISPLAY").empty()) {
      return "this Wayland session has no X11 display (DISPLAY is not set); Quillaro needs X11 "
             "or Xwayland: turn Xwayland on, or use --headless --output uinput";
    }
    return "no desktop session found (DISPLAY is not set); Quillaro needs X11 or Xwayland: "
           "start it from the desktop, or use --headless";
  }
  Display* connection = XOpenDisplay(nullptr);
  if (connection == nullptr) {
    return "cannot connect to the X display '" + std::string(display) +
           "' (DISPLAY); Quillaro needs X11 or Xwayland: check DISPLAY and XAUTHORITY, or use "
           "--headless";
  }
  XCloseDisplay(connection);
  return {};
}

}  // namespace quillaro
