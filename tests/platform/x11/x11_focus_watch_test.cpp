// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The window in front as the X11 watch reports it, under a real window manager: windows of
// other programs, of this program, and with hostile names.
// Runs under with-xvfb.sh --wm.
#include "platform/x11/x11_focus_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <string>

namespace quillaro {
namespace {

using Clock = std::chrono::steady_clock;

// The next event of `c` within `timeout`, or null.
xcb_generic_event_t* WaitEvent(xcb_connection_t* c, std::chrono::milliseconds timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  for (;;) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return nullptr;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// Makes the windows on a connection of its own, as another program would.
class Windows {
 public:
  Windows() : c_(xcb_connect(nullptr, nullptr)) {
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  }
  ~Windows() { xcb_disconnect(c_); }

  xcb_window_t Make(const std::string& wmClass, const std::string& title, std::uint32_t pid,
                    bool utf8Title = true) {
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    if (utf8Title) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Atom(c_, "_NET_WM_NAME"),
                          Atom(c_, "UTF8_STRING"), 8, static_cast<std::uint32_t>(title.size()),
                          title.data());
    } else {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                          static_cast<std::uint32_t>(title.size()), title.data());
    }
    if (pid != 0) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Atom(c_, "_NET_WM_PID"), XCB_ATOM_CARDINAL,
                          32, 1, &pid);
    }
    // Managed means reparented into a frame and mapped. A window manager that is still
    // starting may map the window unmanaged, or drop its map request: then map it again.
    bool reparented = false;
    bool mapped = false;
    for (int attempt = 0; attempt < 10 && !(reparented && mapped); ++attempt) {
      if (attempt > 0) xcb_unmap_window(c_, w);
      xcb_map_window(c_, w);
      xcb_flush(c_);
      while (xcb_generic_event_t* e = WaitEvent(c_, std::chrono::milliseconds(500))) {
        const std::uint8_t type = e->response_type & 0x7F;
        if (type == XCB_REPARENT_NOTIFY) reparented = true;
        if (type == XCB_MAP_NOTIFY && reparented) mapped = true;
        std::free(e);
        if (reparented && mapped) break;
      }
    }
    return w;
  }
  // As xdotool windowactivate asks it of the window manager.
  void Activate(xcb_window_t w) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = Atom(c_, "_NET_ACTIVE_WINDOW");
    m.data.data32[0] = 2;  // from a pager: honoured at once
    xcb_send_event(c_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
  }

 private:
  xcb_connection_t* c_;
  xcb_screen_t* screen_;
};

class X11FocusWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c_), 0);
    // Another program's process, for a window's _NET_WM_PID: its executable is "sleep".
    child_ = fork();
    if (child_ == 0) {
      execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Its executable is known once exec has happened.
    for (int i = 0; i < 200; ++i) {
      char target[256] = {};
      const std::string link = "/proc/" + std::to_string(child_) + "/exe";
      if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
          std::string(target).ends_with("/sleep"))
        break;
      usleep(10000);
    }
  }
  void TearDown() override {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    xcb_disconnect(c_);
  }

  // Waits until the watch reports a change, handing it every event meanwhile.
  std::optional<ForegroundWindow> NextChange(X11FocusWatch& watch) {
    for (;;) {
      xcb_generic_event_t* e = WaitEvent(c_, std::chrono::seconds(5));
      if (e == nullptr) return std::nullopt;
      const bool changed = watch.Handle(e);
      std::free(e);
      if (changed) return watch.Read();
    }
  }

  xcb_connection_t* c_ = nullptr;
  pid_t child_ = -1;
};

TEST_F(X11FocusWatchTest, ReportsEachWindowPutInFront) {
  X11FocusWatch watch(c_);
  ASSERT_TRUE(watch.Supported());
  Windows other;

  struct Case {
    const char* name;
    std::string wmClass;
    std::string title;
    std::uint32_t pid;  // 0: none; 1: the child's; 2: this process's
    bool utf8Title;
    std::vector<std::string> programs;
    std::string expectedTitle;
    bool own;
  };
  const std::string longTitle(5000, 'a');
  const Case cases[] = {
      {"executable, then WM_CLASS",
       std::string("game\0Game\0", 10),
       "ゲーム - Level 1",
       1,
       true,
       {"sleep", "game", "Game"},
       "ゲーム - Level 1",
       false},
      {"no process number: WM_CLASS only",
       std::string("beta\0Beta\0", 10),
       "Beta",
       0,
       true,
       {"beta", "Beta"},
       "Beta",
       false},
      {"this program's own window",
       std::string("quillaro\0Quillaro\0", 18),
       "Quillaro",
       2,
       true,
       {"quillaro", "Quillaro"},
       "Quillaro",
       true},
      {"Latin-1 WM_NAME, control characters, a huge title",
       std::string("x\xE9\0X\0", 5),
       "caf\xE9\tbar\n" + longTitle,
       0,
       false,
       {"x\u00E9", "X"},
       "caf\u00E9 bar " + std::string(X11FocusWatch::kMaxTextBytes - 10, 'a'),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t pid = c.pid == 1   ? static_cast<std::uint32_t>(child_)
                              : c.pid == 2 ? static_cast<std::uint32_t>(getpid())
                                           : 0;
    const xcb_window_t w = other.Make(c.wmClass, c.title, pid, c.utf8Title);
    other.Activate(w);
    std::optional<ForegroundWindow> front;
    // A window manager may report the window before it is mapped; wait for this one.
    do {
      front = NextChange(watch);
    } while (front && front->id != w);
    ASSERT_TRUE(front.has_value());
    std::vector<std::string> programs = c.programs;
    if (c.pid == 2) {  // this test's own executable comes first
      programs.insert(programs.begin(), front->programs.empty() ? "" : front->programs.front());
    }
    EXPECT_EQ(front->programs, programs);
    EXPECT_EQ(front->title, c.expectedTitle);
    EXPECT_EQ(front->own, c.own);
  }
}

}  // namespace
}  // namespace quillaro
