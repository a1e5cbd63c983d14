// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A window of a program of its own for the end-to-end tests: x11_window_client TITLE maps a
// 200x120 window with that title and _NET_WM_PID set, and the same WM_CLASS whatever the
// executable is called, so that copies under other names differ only in their executable.
// Runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const char* title = argc > 1 ? argv[1] : "client";
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 200, 120,
                                            0, 0, WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, window, title);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(std::strlen(title)));
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  XTextProperty machine{};
  char* hostText = host;
  if (XStringListToTextProperty(&hostText, 1, &machine) != 0) {
    XSetWMClientMachine(display, window, &machine);
    XFree(machine.value);
  }
  XClassHint hint{};
  char name[] = "testclient";
  char klass[] = "TestClient";
  hint.res_name = name;
  hint.res_class = klass;
  XSetClassHint(display, window, &hint);
  XMapWindow(display, window);
  XFlush(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
