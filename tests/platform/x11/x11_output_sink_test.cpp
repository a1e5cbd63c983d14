// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The X11 sink against a real X server (Xvfb with openbox, started by with-xvfb.sh --wm)
// and a test client window that records what reaches it.
#include "platform/x11/x11_output_sink.h"

// gtest before Xlib: Xlib's macros (None, Bool, ...) would break gtest's headers.
#include <gtest/gtest.h>
// clang-format off
#include "x11_test_client.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quillaro {
namespace {

using test_support::X11TestClient;

class X11SinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.Open()) << "needs an X display with a window manager: run through "
                                   "tests/support/with-xvfb.sh --wm";
    std::string error;
    sink_ = X11OutputSink::Create(nullptr, error, notes_);
    ASSERT_NE(sink_, nullptr) << error;
    // The pointer in the middle of the client window, so buttons and wheel go to it.
    sink_->SetCursorPos(client_.originX() + 200, client_.originY() + 150,
                        CursorMoveKind::kAbsolute);
    sink_->Flush();
    // Waiting for the motion before draining makes sure it is not still on its way. Otherwise a
    // test that waits for its own first motion event could pick up this one.
    ASSERT_TRUE(client_.WaitFor([](const XEvent& e) { return e.type == MotionNotify; }));
    client_.Drain();
  }

  // Expects the next key or button events to be exactly these, in order.
  struct Input {
    int type;
    unsigned int code;  // key code or button
  };
  // NextInput skips motion, focus and property events but no key or button event, so a stray press
  // shows up as a mismatch. Only as many events as expected are read, and extra ones stay queued
  // for the next call. The ASSERT leaves this helper only, so the calling test goes on after a
  // failure.
  void ExpectInput(const std::vector<Input>& expected, const std::string& what) {
    for (const Input& in : expected) {
      auto e = client_.NextInput();
      ASSERT_TRUE(e.has_value()) << what << ": nothing arrived";
      // XEvent is a union, so the type decides which member may be read. The type is compared as
      // well because key codes and button numbers share the same range of values.
      const unsigned int code =
          (e->type == KeyPress || e->type == KeyRelease) ? e->xkey.keycode : e->xbutton.button;
      EXPECT_EQ(e->type, in.type) << what;
      EXPECT_EQ(code, in.code) << what;
    }
  }
  // Nothing before this marker: one left click sent after the calls under test.
  void ExpectOnlyMarkerNext(const std::string& what) {
    // Events from one connection arrive in the order they were sent, so anything the earlier calls
    // produced comes before this click. If a wheel call had sent one notch too many, button 4 or 5
    // would be read where button 1 is expected. This proves that nothing was sent without waiting
    // for a timeout.
    sink_->MouseButton(SinkMouseButton::kLeft, true, 0, 0);
    sink_->MouseButton(SinkMouseButton::kLeft, false, 0, 0);
    sink_->Flush();
    ExpectInput({{ButtonPress, 1}, {ButtonRelease, 1}}, what);
  }

  // The pointer as the server has it, asked on the client's connection.
  CursorPos ServerPointer() {
    Window rootReturn = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    XQueryPointer(client_.display(), DefaultRootWindow(client_.display()), &rootReturn, &child, &x,
                  &y, &wx, &wy, &mask);
    return {x, y};
  }

  X11TestClient client_;
  std::ostringstream notes_;
  std::unique_ptr<X11OutputSink> sink_;
};

TEST_F(X11SinkTest, ScreenSizeIsTheXScreens) {
  EXPECT_EQ(sink_->ScreenWidth(),
            DisplayWidth(client_.display(), DefaultScreen(client_.display())));
  EXPECT_EQ(sink_->ScreenHeight(),
            DisplayHeight(client_.display(), DefaultScreen(client_.display())));
}

TEST_F(X11SinkTest, CursorMovesAreSeenByTheWindowAndReadBackClampedToTheScreen) {
  // The target is a screen position even with kRelative, not an offset from the current pointer.
  // The event reports it relative to the window, so originX + 30 is seen as x = 30, while
  // GetCursorPos gives the screen position back.
  sink_->SetCursorPos(client_.originX() + 30, client_.originY() + 40, CursorMoveKind::kRelative);
  sink_->Flush();
  auto motion = client_.WaitFor([](const XEvent& e) { return e.type == MotionNotify; });
  ASSERT_TRUE(motion.has_value());
  EXPECT_EQ(motion->xmotion.x, 30);
  EXPECT_EQ(motion->xmotion.y, 40);
  EXPECT_EQ(sink_->GetCursorPos(), (CursorPos{client_.originX() + 30, client_.originY() + 40}));

  const std::int32_t w = sink_->ScreenWidth();
  const std::int32_t h = sink_->ScreenHeight();
  struct Case {
    std::int32_t x, y;
    CursorPos expected;
  };
  // Valid positions run from 0 to w - 1 and from 0 to h - 1, each axis clamped on its own. So x =
  // w is already one column outside and becomes w - 1, while y = -1 becomes 0. The last case keeps
  // y = 384 and therefore needs a screen higher than that.
  const Case cases[] = {
      {5, 6, {5, 6}},
      {-50, h + 4000, {0, h - 1}},
      {w, -1, {w - 1, 0}},
      {49500 + 512, 384, {w - 1, 384}},  // a long stretch applied in one step
  };
  for (const Case& c : cases) {
    sink_->SetCursorPos(c.x, c.y, CursorMoveKind::kAbsolute);
    // There is no Flush between the move and this read, so the position has to be right without
    // one.
    EXPECT_EQ(sink_->GetCursorPos(), c.expected) << c.x << "," << c.y;
  }
}

// The sink answers a read from where it put the pointer, without asking the server, only
// while nothing else moved it: a move by another client, by a pointing device (an XTest
// motion stands in for one) or by the window manager is read back.
TEST_F(X11SinkTest, APointerMovedByAnyoneElseIsReadBackFromTheServer) {
  Display* other = client_.display();
  const Window root = DefaultRootWindow(other);
  sink_->SetCursorPos(100, 100, CursorMoveKind::kAbsolute);
  sink_->Flush();
  EXPECT_EQ(sink_->GetCursorPos(), (CursorPos{100, 100}));

  XTestFakeMotionEvent(other, DefaultScreen(other), 150, 120, CurrentTime);
  XSync(other, False);
  XSync(client_.display(), False);
  client_.Drain();
  // The report of the motion may still be on its way to the sink: a round trip of its own
  // is what the next read would be anyway.
  for (int i = 0; i < 100 && sink_->GetCursorPos() != CursorPos{150, 120}; ++i) {
    XSync(other, False);
  }
  EXPECT_EQ(sink_->GetCursorPos(), (CursorPos{150, 120}));

  sink_->SetCursorPos(100, 100, CursorMoveKind::kAbsolute);
  sink_->Flush();
  // The sink's move has been carried out before the other client's.
  for (int i = 0; i < 1000 && ServerPointer() != CursorPos{100, 100}; ++i) XSync(other, False);
  XWarpPointer(other, None, root, 0, 0, 0, 0, 60, 70);
  XSync(other, False);
  for (int i = 0; i < 100 && sink_->GetCursorPos() != CursorPos{60, 70}; ++i) {
    XSync(other, False);
  }
  EXPECT_EQ(sink_->GetCursorPos(), (CursorPos{60, 70}));

  // While the engine is quiet nothing is reported, and nothing is taken on trust after it.
  sink_->Quiet();
  XWarpPointer(other, None, root, 0, 0, 0, 0, 80, 90);
  XSync(other, False);
  EXPECT_EQ(sink_->GetCursorPos(), (CursorPos{80, 90}));
  sink_->SetCursorPos(10, 20, CursorMoveKind::kAbsolute);
  sink_->Flush();
  for (int i = 0; i < 1000 && ServerPointer() != CursorPos{10, 20}; ++i) XSync(other, False);
  EXPECT_EQ(sink_->GetCursorPos(), (CursorPos{10, 20}));
  XWarpPointer(other, None, root, 0, 0, 0, 0, 30, 40);
  XSync(other, False);
  for (int i = 0; i < 100 && sink_->GetCursorPos() != CursorPos{30, 40}; ++i) XSync(other, False);
  EXPECT_EQ(sink_->GetCursorPos(), (CursorPos{30, 40}));
}

TEST_F(X11SinkTest, MouseButtonsPressAndReleaseWhereThePointerIs) {
  // X numbers the buttons left 1, middle 2, right 3, so this order of left, right, middle is
  // expected as 1, 3, 2.
  sink_->MouseButton(SinkMouseButton::kLeft, true, 1, 2);
  sink_->MouseButton(SinkMouseButton::kLeft, false, 1, 2);
  sink_->MouseButton(SinkMouseButton::kRight, true, 1, 2);
  sink_->MouseButton(SinkMouseButton::kRight, false, 1, 2);
  sink_->MouseButton(SinkMouseButton::kMiddle, true, 1, 2);
  sink_->MouseButton(SinkMouseButton::kMiddle, false, 1, 2);
  sink_->Flush();
  // The first event is read by hand because ExpectInput does not look at the position.
  auto first = client_.NextInput();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->type, ButtonPress);
  EXPECT_EQ(first->xbutton.button, 1u);
  EXPECT_EQ(first->xbutton.x, 200);  // where the pointer was put, not the passed position
  EXPECT_EQ(first->xbutton.y, 150);
  ExpectInput({{ButtonRelease, 1},
               {ButtonPress, 3},
               {ButtonRelease, 3},
               {ButtonPress, 2},
               {ButtonRelease, 2}},
              "buttons");
}

TEST_F(X11SinkTest, WheelDistancesBecomeNotchesOfButtonsFourAndFive) {
  struct Case {
    std::int32_t distance;
    unsigned int button;
    int notches;
  };
  // A notch is 60 units, and the sign picks the button: 4 for positive distances, 5 for negative
  // ones. So -180 gives 180 / 60 = 3 press and release pairs of button 5.
  const Case cases[] = {{60, 4, 1},  {120, 4, 2},  {180, 4, 3},
                        {-60, 5, 1}, {-120, 5, 2}, {-180, 5, 3}};
  for (const Case& c : cases) {
    sink_->Wheel(c.distance, client_.originX() + 200, client_.originY() + 150);
    sink_->Flush();
    std::vector<Input> expected;
    for (int n = 0; n < c.notches; ++n) {
      expected.push_back({ButtonPress, c.button});
      expected.push_back({ButtonRelease, c.button});
    }
    ExpectInput(expected, "wheel " + std::to_string(c.distance));
    // ExpectInput would not notice a surplus notch, so the marker click has to come next.
    ExpectOnlyMarkerNext("wheel " + std::to_string(c.distance));
  }
  // The scroll setting outside the named ones gives distance 0: nothing at all.
  sink_->Wheel(0, 0, 0);
  ExpectOnlyMarkerNext("wheel 0");
}

TEST_F(X11SinkTest, KeysArriveAsThePhysicalKeysOfTheJapaneseLayout) {
  struct Case {
    std::uint8_t vk;
    unsigned int keycode;  // Linux input code + 8
  };
  // A is Linux input code 30, which gives X key code 38. The codes name positions on the keyboard,
  // so the characters in the comments hold for the Japanese layout only.
  const Case cases[] = {
      {0x41, 38},   // A
      {0x0D, 36},   // Enter
      {0x10, 50},   // Shift
      {0x12, 64},   // Alt
      {0x1B, 9},    // Esc
      {0x26, 111},  // Up
      {0xBA, 48},   // ":"
      {0xBB, 47},   // ";"
      {0xC0, 34},   // "@"
      {0xDE, 21},   // "^"
      {0xDC, 132},  // "|" yen key
      {0xE2, 97},   // "\" ro key
      {0x1C, 100},  // henkan
      {0x1D, 102},  // muhenkan
      {0xF0, 66},   // eisuu / CapsLock
      {0xF2, 101},  // hiragana
      {0xF3, 93},   // hankaku / zenkaku
  };
  for (const Case& c : cases) {
    // The scan code is 0 throughout, so the key has to be found from the virtual key alone.
    sink_->Key(c.vk, 0, true);
    sink_->Key(c.vk, 0, false);
    sink_->Flush();
    std::ostringstream what;
    what << "vk 0x" << std::hex << int(c.vk);
    ExpectInput({{KeyPress, c.keycode}, {KeyRelease, c.keycode}}, what.str());
  }
  // A virtual key without a physical key would have left a note here.
  EXPECT_EQ(notes_.str(), "");
}

TEST_F(X11SinkTest, AKeyWithNoPhysicalKeySendsNothingAndIsNotedOnce) {
  sink_->Key(0x00, 0, true);
  sink_->Key(0x00, 0, false);
  // 0x1E is the scan code passed with A elsewhere, but it does not stand in for a missing virtual
  // key: still nothing is sent.
  sink_->Key(0x00, 0x1E, true);
  sink_->Key(0x07, 0, true);  // unassigned code
  ExpectOnlyMarkerNext("keys without a physical key");
  // Four calls leave two lines, one for each virtual key, in the order of first use. Further calls
  // with 0x00 add nothing, whether press or release.
  EXPECT_EQ(notes_.str(),
            "quillaro: virtual key 0x00 has no key on this keyboard; nothing is sent for it\n"
            "quillaro: virtual key 0x07 has no key on this keyboard; nothing is sent for it\n");
}

TEST_F(X11SinkTest, PageScrollAndEditCommandsAreKeystrokes) {
  constexpr unsigned int kCtrl = 37;
  // true means page down (key code 117) and false page up (112).
  sink_->VScroll(true, 0, 0);
  sink_->VScroll(false, 0, 0);
  sink_->Flush();
  ExpectInput({{KeyPress, 117}, {KeyRelease, 117}, {KeyPress, 112}, {KeyRelease, 112}},
              "page down, page up");

  struct Case {
    WindowCommand command;
    unsigned int letter;
    const char* name;
  };
  // The letters are X, C, V, Z and Y by key position, so redo is expected as Ctrl+Y.
  const Case cases[] = {{WindowCommand::kCut, 53, "cut"},
                        {WindowCommand::kCopy, 54, "copy"},
                        {WindowCommand::kPaste, 55, "paste"},
                        {WindowCommand::kUndo, 52, "undo"},
                        {WindowCommand::kRedo, 29, "redo"}};
  for (const Case& c : cases) {
    sink_->Command(c.command);
    sink_->Flush();
    // Ctrl has to enclose the letter. Pressed late, it would let a plain letter through, and left
    // down it would change the keys of the next case.
    ExpectInput(
        {{KeyPress, kCtrl}, {KeyPress, c.letter}, {KeyRelease, c.letter}, {KeyRelease, kCtrl}},
        c.name);
  }
}

TEST_F(X11SinkTest, MaximiseAddsBothMaximisedStates) {
  sink_->Command(WindowCommand::kMaximize);
  sink_->Flush();
  std::vector<long> state;
  // A PropertyNotify says only that the property changed, so the value is read again each time.
  // The wait goes on until both states are present, even if they are added in separate changes.
  auto done = client_.WaitFor([&](const XEvent& e) {
    if (e.type != PropertyNotify || e.xproperty.atom != client_.netWmState) return false;
    state = client_.LongsProperty(client_.window(), client_.netWmState, XA_ATOM);
    auto has = [&](Atom a) {
      return std::find(state.begin(), state.end(), long(a)) != state.end();
    };
    return has(client_.maxVert) && has(client_.maxHorz);
  });
  EXPECT_TRUE(done.has_value()) << "the window was not maximised";
}

TEST_F(X11SinkTest, MinimiseIconifiesTheActiveWindow) {
  sink_->Command(WindowCommand::kMinimize);
  sink_->Flush();
  auto done = client_.WaitFor([&](const XEvent& e) {
    if (e.type != PropertyNotify || e.xproperty.atom != client_.wmState) return false;
    // WM_STATE is both the name and the type of this property, hence the same atom twice. Its
    // first value is the state, and the empty check covers a property that has been removed.
    auto state = client_.LongsProperty(client_.window(), client_.wmState, client_.wmState);
    return !state.empty() && state[0] == IconicState;
  });
  EXPECT_TRUE(done.has_value()) << "the window was not iconified";
}

TEST_F(X11SinkTest, CloseAsksTheActiveWindowToClose) {
  sink_->Command(WindowCommand::kClose);
  sink_->Flush();
  auto done = client_.WaitFor([&](const XEvent& e) {
    // WM_PROTOCOLS messages carry different requests, and the first data value tells which one
    // this is. The client only records the request, so its window stays open.
    return e.type == ClientMessage && e.xclient.message_type == client_.wmProtocols &&
           static_cast<Atom>(e.xclient.data.l[0]) == client_.wmDelete;
  });
  EXPECT_TRUE(done.has_value()) << "no WM_DELETE_WINDOW request arrived";
}

// The window switch keys go out as plain keys for the window manager to act on: openbox
// binds Alt+Esc, so it takes the keyboard when Esc goes down with Alt held, and the window
// sees Alt but never Esc.
TEST_F(X11SinkTest, AltEscReachesTheWindowManagerAsACombination) {
  sink_->Key(0x12, 0x38, true);
  sink_->Key(0x1B, 0x01, true);
  sink_->Key(0x1B, 0x01, false);
  sink_->Key(0x12, 0x38, false);
  sink_->Flush();
  bool grabbed = false;
  std::vector<unsigned int> keys;
  // WaitFor hands every event it reads to this function, so it can record the ones it does not
  // match. Alt's release was sent last, which makes it the point to stop.
  auto done = client_.WaitFor([&](const XEvent& e) {
    if (e.type == FocusOut && e.xfocus.window == client_.window() && e.xfocus.mode == NotifyGrab) {
      grabbed = true;
    }
    if (e.type == KeyPress || e.type == KeyRelease) keys.push_back(e.xkey.keycode);
    return e.type == KeyRelease && e.xkey.keycode == 64;
  });
  ASSERT_TRUE(done.has_value()) << "Alt was not released";
  EXPECT_TRUE(grabbed) << "the window manager did not take the keyboard";
  // Only Alt's press and release (64) may be seen. If Esc had reached the window too, its key code
  // 9 would stand between them.
  EXPECT_EQ(keys, (std::vector<unsigned int>{64, 64}));
}

// This runs without the fixture and so needs no running server, only that none answers as display
// 4711.
TEST(X11SinkCreate, AMissingDisplayIsNamedInTheError) {
  std::string error;
  std::ostringstream notes;
  auto sink = X11OutputSink::Create(":4711", error, notes);
  EXPECT_EQ(sink, nullptr);
  EXPECT_EQ(error, "cannot open the X display \":4711\": set DISPLAY to a running X server");
}

// A private X server for a test that ends it: Xvfb on a display it picks itself.
struct OwnServer {
  pid_t pid = -1;
  std::string display;

  OwnServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // not left behind by a test that is killed
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char c = 0;
    std::string number;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  void Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~OwnServer() { Kill(); }
};

// The X server dies while the engine's thread sends: the sink reports the loss once, on
// that thread, and from then on does nothing; the process goes on, and the sink can be
// destroyed from another thread (Xlib leaves a lost display locked by the thread that
// noticed, which would make closing it wait for ever).
TEST(X11SinkLoss, AServerThatDiesLeavesTheSinkSilentAndTellsOnce) {
  OwnServer server;
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
  std::atomic<int> told{0};
  std::atomic<bool> toldOnSender{false};
  std::thread::id sender;
  std::string error;
  std::ostringstream notes;
  auto sink = X11OutputSink::Create(server.display.c_str(), error, notes, [&] {
    told.fetch_add(1);
    toldOnSender = std::this_thread::get_id() == sender;
  });
  ASSERT_NE(sink, nullptr) << error;
  sink->SetCursorPos(100, 200, CursorMoveKind::kAbsolute);
  const CursorPos before = sink->GetCursorPos();
  EXPECT_EQ(before.x, 100);

  std::atomic<bool> sending{false};
  std::thread engine([&] {
    sender = std::this_thread::get_id();
    sending = true;
    // What a tick of rapid fire and a moving stick sends, until the loss is known.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!sink->Lost() && std::chrono::steady_clock::now() < deadline) {
      sink->MouseButton(SinkMouseButton::kLeft, true, 0, 0);
      const CursorPos at = sink->GetCursorPos();
      sink->SetCursorPos(at.x == 100 ? 101 : 100, 200, CursorMoveKind::kRelative);
      sink->MouseButton(SinkMouseButton::kLeft, false, 0, 0);
      sink->Key(0x41, 0, true);
      sink->Key(0x41, 0, false);
      sink->Flush();
    }
    // Calls after the loss do nothing, and the cursor reads as where it last was.
    sink->Key(0x41, 0, true);
    sink->Command(WindowCommand::kMaximize);
    sink->Flush();
    const CursorPos after = sink->GetCursorPos();
    EXPECT_EQ(after.y, 200);
  });
  while (!sending) std::this_thread::yield();
  server.Kill();
  engine.join();
  EXPECT_TRUE(sink->Lost());
  EXPECT_EQ(told.load(), 1);
  EXPECT_TRUE(toldOnSender.load());
  sink.reset();  // closes the lost display from this thread without waiting for ever
}

}  // namespace
}  // namespace quillaro
