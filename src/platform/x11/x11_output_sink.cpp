// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/x11/x11_output_sink.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/keymap/keymap.h"
#include "platform/x11/x11_guardian.h"
#include "platform/x11/x11_pointer_cache.h"

// Last, for LockDisplay: its other macros would break the headers above.
// clang-format off
#include <X11/Xlibint.h>
#undef min
#undef max
// clang-format on

namespace quillaro {

namespace {

// Turns abstract input and window commands into requests on one X connection, with the state kept
// in Impl. Create opens the display, checks for XTEST and reads the screen size, key code range
// and atoms once; the other methods rely on those values. Presses and releases go through FakeKey
// and FakeButton, which mark them for the guardian around the XTest call. Requests may wait in
// Xlib's buffer, so Flush must follow a batch: it sends them and then lets the guardian drop the
// marks of finished releases.
constexpr std::uint8_t kVkPageUp = 0x21;
constexpr std::uint8_t kVkPageDown = 0x22;
constexpr long kNetWmStateAdd = 1;
constexpr long kSourceUserAction = 2;  // EWMH source indication: a direct user action
constexpr int kWheelUnitsPerNotch = 60;

// Names the display in error messages, falling back to the environment as XOpenDisplay does for a
// null name. With DISPLAY set to :0 and a null argument the result is ":0" in quotes.
std::string DisplayLabel(const char* displayName) {
  if (displayName != nullptr) return std::string("\"") + displayName + "\"";
  const char* env = std::getenv("DISPLAY");
  if (env == nullptr || *env == '\0') return "(DISPLAY is not set)";
  return std::string("\"") + env + "\"";
}

// The loss of one sink's display. It outlives the display, whose exit handler points to it.
struct LossWatch {
  Display* display = nullptr;
  std::atomic<bool> lost{false};
  std::function<void()> onLost;

  void MarkLost() {
    if (!lost.exchange(true) && onLost) onLost();
  }
};

// The sinks' displays, for the process-wide I/O error handler.
std::mutex g_watchesMutex;
std::vector<LossWatch*> g_watches;
XIOErrorHandler g_previousIoHandler = nullptr;
bool g_ioHandlerInstalled = false;

// Xlib calls it when a connection fails, with the display unlocked, then the display's exit
// handler. A sink's display is marked lost and Xlib's call returns as failed; any other
// display goes to the handler installed before ours (which may end the process: the
// connection is not ours to judge).
int OnIoError(Display* display) {
  XIOErrorHandler previous = nullptr;
  {
    const std::lock_guard lock(g_watchesMutex);
    for (LossWatch* watch : g_watches) {
      if (watch->display == display) {
        watch->MarkLost();
        return 0;
      }
    }
    previous = g_previousIoHandler;
  }
  return previous != nullptr ? previous(display) : 0;
}

// The display's own exit handler: returning instead of exit() leaves the end to the
// program. Also marks the loss should another handler have replaced the process-wide one
// and returned.
//
// Xlib calls it expecting it never to return: it has taken the display's user lock
// (XLockDisplay) for this thread and let go of the display's own lock, which the Xlib call
// that failed still believes it holds and lets go of again on its way out (so libX11 1.8.4
// does). Both are put back as the call expects them: the user lock given back
// (else closing the display from another thread would wait for ever), the display's lock
// taken again.
void OnIoErrorExit(Display* display, void* watch) {
  static_cast<LossWatch*>(watch)->MarkLost();
  XUnlockDisplay(display);
  LockDisplay(display);
}

void Watch(LossWatch* watch) {
  const std::lock_guard lock(g_watchesMutex);
  if (!g_ioHandlerInstalled) {
    g_previousIoHandler = XSetIOErrorHandler(OnIoError);
    g_ioHandlerInstalled = true;  // for the rest of the process: other handlers chain to it
  }
  g_watches.push_back(watch);
  XSetIOErrorExitHandler(watch->display, OnIoErrorExit, watch);
}

void Unwatch(LossWatch* watch) {
  const std::lock_guard lock(g_watchesMutex);
  std::erase(g_watches, watch);
}

}  // namespace

struct X11OutputSink::Impl {
  Display* display = nullptr;
  int screen = 0;
  Window root = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  int minKeycode = 0;
  int maxKeycode = 0;
  Atom netActiveWindow = 0;
  Atom netCloseWindow = 0;
  Atom netWmState = 0;
  Atom netWmStateMaxVert = 0;
  Atom netWmStateMaxHorz = 0;
  NoticeStream notes;
  std::bitset<256> noted;
  std::unique_ptr<X11Guardian> guardian;     // null when it could not start
  std::unique_ptr<X11PointerCache> pointer;  // null: every cursor read asks the server
  LossWatch watch;
  // The pointer cache's own connection: its loss is the sink's loss.
  LossWatch pointerWatch;
  CursorPos lastCursor{0, 0};  // what the cursor reads as once the display is lost

  ~Impl() {
    // Each display leaves the handler's list only after it is closed, as closing may still
    // report the loss. On a lost display closing only frees.
    pointer.reset();  // on this connection, and closes its own
    Unwatch(&pointerWatch);
    // Sends what is still buffered.
    if (display != nullptr) XCloseDisplay(display);
    Unwatch(&watch);
    guardian.reset();  // after the last release has reached the server
  }

  bool Lost() const { return watch.lost.load(std::memory_order_acquire); }

  // Every press and release goes through these two, so that the guardian knows what is
  // held at any moment. Nothing is sent, nor marked, once the display is lost.
  void FakeKey(KeyCode code, bool down) {
    if (Lost()) return;
    if (down && guardian) guardian->KeyDown(code);
    XTestFakeKeyEvent(display, code, down, CurrentTime);
    if (!down && guardian) guardian->KeyUp(code);
  }

  void FakeButton(unsigned int button, bool down) {
    if (Lost()) return;
    if (down && guardian) guardian->ButtonDown(button);
    XTestFakeButtonEvent(display, button, down, CurrentTime);
    if (!down && guardian) guardian->ButtonUp(button);
  }

  // The X key code of a virtual key, or 0 (noted once) when it has no key here.
  KeyCode KeycodeOf(std::uint8_t vk) {
    if (auto key = keymap::FromVirtualKey(vk)) {
      const int code = keymap::XKeycodeFromLinux(key->linuxCode);
      // The range check also makes the narrowing to KeyCode lossless. X key codes start at 8, so 0
      // is free to mean "no key".
      if (code >= minKeycode && code <= maxKeycode) return static_cast<KeyCode>(code);
    }
    if (!noted.test(vk)) {
      noted.set(vk);
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", vk);
      *notes << "quillaro: virtual key " << hex
             << " has no key on this keyboard; nothing is sent for it\n";
    }
    return 0;
  }

  void SendKey(std::uint8_t vk, bool down) {
    if (KeyCode code = KeycodeOf(vk)) FakeKey(code, down);
  }

  void Shortcut(std::uint8_t modifierVk, std::uint8_t vk) {
    SendKey(modifierVk, true);
    SendKey(vk, true);
    SendKey(vk, false);
    SendKey(modifierVk, false);
  }

  Window ActiveWindow() {
    if (Lost()) return 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window window = 0;
    if (XGetWindowProperty(display, root, netActiveWindow, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
      if (type == XA_WINDOW && format == 32 && count == 1) {
        window = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
      }
    }
    if (data != nullptr) XFree(data);
    return window;
  }

  // A client message to the root window, as EWMH asks of requests to the window manager.
  void SendToWindowManager(Window window, Atom type, long l0, long l1, long l2, long l3) {
    if (Lost()) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
};

std::unique_ptr<X11OutputSink> X11OutputSink::Create(const char* displayName, std::string& error,
                                                     NoticeStream notes,
                                                     std::function<void()> onLost) {
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(displayName);
  if (impl->display == nullptr) {
    error = "cannot open the X display " + DisplayLabel(displayName) +
            ": set DISPLAY to a running X server";
    return nullptr;
  }
  impl->watch.display = impl->display;
  Watch(&impl->watch);
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(impl->display, &eventBase, &errorBase, &major, &minor) &&
      !impl->Lost()) {
    error = "the X display " + DisplayLabel(displayName) +
            " lacks the XTEST extension, which is needed to synthesize input: enable XTEST in the "
            "X server";
    return nullptr;
  }
  Display* d = impl->display;
  impl->screen = DefaultScreen(d);
  impl->root = RootWindow(d, impl->screen);
  impl->width = DisplayWidth(d, impl->screen);
  impl->height = DisplayHeight(d, impl->screen);
  XDisplayKeycodes(d, &impl->minKeycode, &impl->maxKeycode);
  impl->netActiveWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  impl->netCloseWindow = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
  impl->netWmState = XInternAtom(d, "_NET_WM_STATE", False);
  impl->netWmStateMaxVert = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  impl->netWmStateMaxHorz = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  impl->notes = notes;
  if (impl->Lost()) {
    error = "the X display " + DisplayLabel(displayName) + " closed the connection";
    return nullptr;
  }
  // Only a sink that was made reports its loss; the thread that will use it is started
  // after this returns.
  impl->watch.onLost = std::move(onLost);
  impl->pointer = X11PointerCache::Create(d, displayName);
  if (impl->pointer) {
    impl->pointerWatch.display = static_cast<Display*>(impl->pointer->DataDisplay());
    impl->pointerWatch.onLost = [watch = &impl->watch] { watch->MarkLost(); };
    Watch(&impl->pointerWatch);
  }
  std::string guardianError;
  impl->guardian = X11Guardian::Start(displayName, guardianError);
  if (!impl->guardian) {
    *notes << "quillaro: " << guardianError
           << "; keys and buttons held when the program is killed may stay down\n";
  }
  return std::unique_ptr<X11OutputSink>(new X11OutputSink(std::move(impl)));
}

X11OutputSink::X11OutputSink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11OutputSink::~X11OutputSink() = default;

std::int32_t X11OutputSink::ScreenWidth() const {
  return impl_->width;
}
std::int32_t X11OutputSink::ScreenHeight() const {
  return impl_->height;
}

void X11OutputSink::MouseButton(SinkMouseButton button, bool down, std::int32_t, std::int32_t) {
  unsigned int number = 1;
  switch (button) {
    case SinkMouseButton::kLeft:
      number = 1;
      break;
    case SinkMouseButton::kMiddle:
      number = 2;
      break;
    case SinkMouseButton::kRight:
      number = 3;
      break;
  }
  impl_->FakeButton(number, down);
}

void X11OutputSink::Key(std::uint8_t vk, std::uint8_t, bool down) {
  impl_->SendKey(vk, down);
}

CursorPos X11OutputSink::GetCursorPos() {
  if (impl_->Lost()) return impl_->lastCursor;
  if (impl_->pointer) {
    if (const std::optional<CursorPos> known = impl_->pointer->Known()) {
      impl_->lastCursor = *known;
      return *known;
    }
  }
  Window rootReturn = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int winX = 0;
  int winY = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(impl_->display, impl_->root, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                     &mask) &&
      impl_->Lost()) {
    return impl_->lastCursor;
  }
  impl_->lastCursor = {rootX, rootY};
  if (impl_->pointer) impl_->pointer->Set(impl_->lastCursor);
  return impl_->lastCursor;
}

void X11OutputSink::SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind) {
  const int cx = std::clamp<std::int32_t>(x, 0, std::max(impl_->width - 1, 0));
  const int cy = std::clamp<std::int32_t>(y, 0, std::max(impl_->height - 1, 0));
  if (impl_->Lost()) return;
  XWarpPointer(impl_->display, None, impl_->root, 0, 0, 0, 0, cx, cy);
  impl_->lastCursor = {cx, cy};
  if (impl_->pointer) impl_->pointer->Set({cx, cy});
}

void X11OutputSink::Wheel(std::int32_t distance, std::int32_t, std::int32_t) {
  const unsigned int button = distance > 0 ? 4 : 5;
  // Widened before negation, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  const std::int64_t magnitude = distance < 0 ? -std::int64_t{distance} : distance;
  // Whole notches only: 150 gives 2 and the remaining 30 is dropped, not carried to the next call.
  // A distance below 60 either way, zero included, sends nothing.
  for (std::int64_t n = magnitude / kWheelUnitsPerNotch; n > 0; --n) {
    impl_->FakeButton(button, true);
    impl_->FakeButton(button, false);
  }
}

void X11OutputSink::VScroll(bool pageDown, std::int32_t, std::int32_t) {
  const std::uint8_t vk = pageDown ? kVkPageDown : kVkPageUp;
  impl_->SendKey(vk, true);
  impl_->SendKey(vk, false);
}

void X11OutputSink::Command(WindowCommand command) {
  if (const auto chord = keymap::EditCommandShortcut(command)) {
    return impl_->Shortcut(chord->modifierVk, chord->vk);
  }
  const Window active = impl_->ActiveWindow();
  if (active == 0) return;
  switch (command) {
    case WindowCommand::kClose:
      impl_->SendToWindowManager(active, impl_->netCloseWindow, CurrentTime, kSourceUserAction, 0,
                                 0);
      break;
    case WindowCommand::kMinimize:
      if (impl_->Lost()) return;
      XIconifyWindow(impl_->display, active, impl_->screen);
      break;
    case WindowCommand::kMaximize:
      impl_->SendToWindowManager(active, impl_->netWmState, kNetWmStateAdd,
                                 static_cast<long>(impl_->netWmStateMaxVert),
                                 static_cast<long>(impl_->netWmStateMaxHorz), kSourceUserAction);
      break;
    default:
      break;
  }
}

void X11OutputSink::Quiet() {
  if (impl_->Lost()) return;
  if (impl_->pointer) impl_->pointer->Pause();
  XFlush(impl_->display);
}

void X11OutputSink::Flush() {
  if (impl_->Lost()) return;
  if (impl_->pointer) impl_->pointer->Drain();
  XFlush(impl_->display);
  if (impl_->guardian) impl_->guardian->Sent();
}

int X11OutputSink::GuardianPid() const {
  return impl_->guardian ? impl_->guardian->GuardianPid() : -1;
}

bool X11OutputSink::Lost() const {
  return impl_->Lost();
}

}  // namespace quillaro
