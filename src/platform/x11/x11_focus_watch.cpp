// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/x11/x11_focus_watch.h"

#include <limits.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "settings/text_encoding.h"

namespace quillaro {
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* Conn(void* c) {
  return static_cast<xcb_connection_t*>(c);
}

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The property's bytes (format 8) or 32-bit items (format 32), at most kMaxTextBytes.
struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;
  std::uint8_t format = 0;
  std::string bytes;
};

std::optional<Property> GetProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom) {
  if (atom == XCB_ATOM_NONE) return std::nullopt;
  constexpr std::uint32_t kLongs = X11FocusWatch::kMaxTextBytes / 4;
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongs), nullptr));
  if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
  Property p;
  p.type = reply->type;
  p.format = reply->format;
  const int length = xcb_get_property_value_length(reply.get());
  if (length > 0) {
    p.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                   static_cast<std::size_t>(length));
  }
  return p;
}

std::optional<std::uint32_t> CardinalProperty(xcb_connection_t* c, xcb_window_t window,
                                              xcb_atom_t atom) {
  const std::optional<Property> p = GetProperty(c, window, atom);
  if (!p || p->format != 32 || p->bytes.size() < 4) return std::nullopt;
  std::uint32_t value = 0;
  std::memcpy(&value, p->bytes.data(), 4);
  return value;
}

// Text another client set: valid UTF-8 as it is, anything else read as Latin-1; control
// characters become spaces, and the text is cut to the limit at a character's boundary.
std::string CleanText(std::string_view raw) {
  std::string text;
  if (IsValidUtf8(raw)) {
    text.assign(raw);
  } else {
    for (const char c : raw) AppendUtf8(text, static_cast<unsigned char>(c));
  }
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  if (text.size() > X11FocusWatch::kMaxTextBytes) {
    std::size_t end = X11FocusWatch::kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
  }
  return text;
}

std::string ThisHost() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The file name of the process's executable; empty where it cannot be read (another
// user's process, a process gone).
std::string ExecutableName(std::uint32_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char target[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), target, sizeof target);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return {};
  std::string_view path(target, static_cast<std::size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";  // replaced since it started
  if (path.ends_with(kDeleted)) path.remove_suffix(kDeleted.size());
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return CleanText(path);
}

}  // namespace

X11FocusWatch::X11FocusWatch(void* xcbConnection, int ownPid)
    : connection_(xcbConnection),
      ownPid_(ownPid != 0 ? ownPid : static_cast<int>(getpid())),
      host_(ThisHost()) {
  xcb_connection_t* c = Conn(connection_);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return;
  root_ = screen->root;
  netActiveWindow_ = Intern(c, "_NET_ACTIVE_WINDOW");
  netSupported_ = Intern(c, "_NET_SUPPORTED");
  netWmPid_ = Intern(c, "_NET_WM_PID");
  netWmName_ = Intern(c, "_NET_WM_NAME");
  utf8String_ = Intern(c, "UTF8_STRING");
  // Event masks are kept per client: this adds to what this connection selected before.
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
  const std::uint32_t mask =
      (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  CheckSupported();
}

void X11FocusWatch::CheckSupported() {
  supported_ = false;
  xcb_connection_t* c = Conn(connection_);
  constexpr std::uint32_t kLongs = 4096;  // window managers list a few hundred atoms
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root_, netSupported_, XCB_ATOM_ATOM, 0, kLongs), nullptr));
  if (!reply || reply->format != 32) return;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == netActiveWindow_) supported_ = true;
  }
}

unsigned X11FocusWatch::ActiveWindow() const {
  return CardinalProperty(Conn(connection_), root_, netActiveWindow_).value_or(0);
}

bool X11FocusWatch::Handle(const void* xcbEvent) {
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* notify = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
  if (notify->window != root_) return false;
  if (notify->atom == netSupported_) {
    CheckSupported();
    return false;
  }
  if (notify->atom != netActiveWindow_) return false;
  supported_ = true;  // whatever _NET_SUPPORTED says, the window manager keeps it
  const unsigned active = ActiveWindow();
  if (last_ == active) return false;
  last_ = active;
  return true;
}

ForegroundWindow X11FocusWatch::Read() const {
  xcb_connection_t* c = Conn(connection_);
  ForegroundWindow w;
  const xcb_window_t window = ActiveWindow();
  w.id = window;
  if (window == XCB_WINDOW_NONE) return w;
  // A process number means this machine's process only where the client runs here.
  const std::optional<Property> machine = GetProperty(c, window, XCB_ATOM_WM_CLIENT_MACHINE);
  const bool local =
      !machine || std::string_view(machine->bytes).substr(0, machine->bytes.find('\0')) == host_;
  if (const std::optional<std::uint32_t> pid = CardinalProperty(c, window, netWmPid_);
      pid && local) {
    w.own = static_cast<int>(*pid) == ownPid_;
    if (std::string exe = ExecutableName(*pid); !exe.empty()) w.programs.push_back(std::move(exe));
  }
  if (const std::optional<Property> wmClass = GetProperty(c, window, XCB_ATOM_WM_CLASS);
      wmClass && wmClass->format == 8) {
    std::string_view rest = wmClass->bytes;
    for (int part = 0; part < 2 && !rest.empty(); ++part) {
      const std::size_t nul = rest.find('\0');
      const std::string name = CleanText(rest.substr(0, nul));
      if (!name.empty()) w.programs.push_back(name);
      rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
  }
  std::optional<Property> title = GetProperty(c, window, netWmName_);
  if (!title || title->format != 8) title = GetProperty(c, window, XCB_ATOM_WM_NAME);
  if (title && title->format == 8) w.title = CleanText(title->bytes);
  return w;
}

}  // namespace quillaro
