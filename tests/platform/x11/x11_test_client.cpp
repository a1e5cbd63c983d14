// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "x11_test_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

namespace quillaro::test_support {

using Clock = std::chrono::steady_clock;

// Closing the connection also makes the server destroy the window. The pointer is null if Open was
// never called or could not connect.
X11TestClient::~X11TestClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool X11TestClient::Open() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  root_ = DefaultRootWindow(display_);
  // With False, an atom that does not exist yet is created, so each one is valid even before a
  // window manager has used it.
  wmProtocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  wmDelete = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  wmState = XInternAtom(display_, "WM_STATE", False);
  netActive = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  netWmState = XInternAtom(display_, "_NET_WM_STATE", False);
  maxVert = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  maxHorz = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False);

  window_ = XCreateSimpleWindow(display_, root_, 0, 0, 400, 300, 0, 0, 0);
  // With WM_DELETE_WINDOW the window manager asks the window to close instead of killing
  // its connection.
  XSetWMProtocols(display_, window_, &wmDelete, 1);
  XStoreName(display_, window_, "sink test client");
  // Events are selected before the window is mapped, or the reparent and map events awaited below
  // could be missed.
  XSelectInput(display_, window_,
               PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                   KeyReleaseMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
  // The active window is a property of the root window, so its changes are reported there.
  XSelectInput(display_, root_, PropertyChangeMask);
  // Managed means reparented into a frame, then mapped. A window manager that is still
  // starting may map the window unmanaged, or drop its map request: then map it again.
  bool managed = false;
  for (int attempt = 0; attempt < 10 && !managed; ++attempt) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    // Mapping a window that is already mapped does nothing. Unmapping it first makes the next call
    // a new map request that the window manager can take up.
    if (attributes.map_state != IsUnmapped) XUnmapWindow(display_, window_);
    XMapWindow(display_, window_);
    managed = WaitFor([](const XEvent& e) { return e.type == ReparentNotify; },
                      std::chrono::milliseconds(500))
                  .has_value();
  }
  if (!managed) return false;
  // WaitFor throws away what it skips, so the waits must follow the order of the events:
  // reparented first, then mapped.
  if (!WaitFor([](const XEvent& e) { return e.type == MapNotify; })) return false;
  // Ask for the focus (a window manager that has just started may not give it to a new
  // window by itself) and wait until the window manager says it is given.
  XEvent activate{};
  activate.xclient.type = ClientMessage;
  activate.xclient.window = window_;
  activate.xclient.message_type = netActive;
  activate.xclient.format = 32;
  activate.xclient.data.l[0] = 2;  // source: a direct user action
  activate.xclient.data.l[1] = CurrentTime;
  // The message goes to the root window with the substructure masks, because that is where a
  // window manager listens for such requests.
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
  bool focused = false;
  // The property may already name this window, and then no further change would be reported. The
  // loop below accepts the focus and the property in either order.
  bool active = ActiveWindow() == window_;
  while (!(focused && active)) {
    auto e = NextEvent();
    if (!e) return false;
    if (e->type == FocusIn && e->xfocus.window == window_) focused = true;
    if (e->type == PropertyNotify && e->xproperty.atom == netActive) {
      active = ActiveWindow() == window_;
    }
  }
  Window child = 0;
  // Once reparented, the window's own position is relative to its frame, so its corner is
  // translated to root coordinates.
  XTranslateCoordinates(display_, window_, root_, 0, 0, &originX_, &originY_, &child);
  return true;
}

std::optional<XEvent> X11TestClient::NextEvent(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    // Xlib may already have read events into its own queue, and then poll would wait on a quiet
    // socket. XPending looks there first and also sends out buffered requests.
    if (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      return e;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // The result does not matter: after data, a timeout or a signal, the loop checks the queue and
    // the deadline again.
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

std::optional<XEvent> X11TestClient::WaitFor(const std::function<bool(const XEvent&)>& match,
                                             Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // Each read gets only the time left, so a stream of events that do not match cannot extend the
    // wait.
    auto e = NextEvent(deadline - Clock::now());
    if (!e) break;
    if (match(*e)) return e;
  }
  return std::nullopt;
}

std::optional<XEvent> X11TestClient::NextInput() {
  return WaitFor([](const XEvent& e) {
    return e.type == KeyPress || e.type == KeyRelease || e.type == ButtonPress ||
           e.type == ButtonRelease;
  });
}

void X11TestClient::Drain() {
  // The round trip brings in the events the server has generated so far. False keeps them queued,
  // and the loop then drops them.
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent e;
    XNextEvent(display_, &e);
  }
}

Window X11TestClient::ActiveWindow() {
  auto values = LongsProperty(root_, netActive, XA_WINDOW);
  // 0 is never a window's id, so a missing property compares unequal to the client's window.
  return values.empty() ? 0 : static_cast<Window>(values[0]);
}

std::vector<long> X11TestClient::LongsProperty(Window w, Atom property, Atom type) {
  std::vector<long> values;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // At most 64 values are read. A property of another type yields none, so the result is empty
  // just as for a missing one.
  if (XGetWindowProperty(display_, w, property, 0, 64, False, type, &actual, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib delivers format 32 data as an array of C longs, even where a long has 64 bits.
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
  }
  // Xlib can allocate the buffer even when no values are taken from it, so it is freed outside the
  // check.
  if (data != nullptr) XFree(data);
  return values;
}

}  // namespace quillaro::test_support
