// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine's output actions through the Windows input services into a window of the
// test's own on Wine's desktop: what each kind of button assignment makes the window
// receive, the stick's cursor and arrow keys, and every release at stop, also with the
// engine ticking on the multimedia timer and a replay as its controller.
#include "platform/win32/win32_output_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../engine/engine_fakes.h"
#include "engine/engine.h"
#include "platform/mmtimer/mm_timer_driver.h"
#include "platform/replay/replay_controller.h"
#include "platform/replay/replay_file.h"
#include "settings/settings_store.h"
#include "test_window.h"

namespace quillaro {
namespace {

using Records = std::vector<std::string>;

CPadButton Mouse(EMouseButton button) {
  CPadButton b;
  b.m_eButtonType = BUTTON_MOUSE;
  b.m_eMouseButton = button;
  return b;
}

CPadButton Key(std::int32_t vk, std::int32_t lparam) {
  CPadButton b;
  b.m_eButtonType = BUTTON_KEYBOARD;
  b.m_nKeyboardVKey = vk;
  b.m_nKeyboardLParam = lparam;
  return b;
}

CPadButton Function(EFunctionButton function, EScrollSetting scroll = SCROLL_6_LINES) {
  CPadButton b;
  b.m_eButtonType = BUTTON_FUNCTION;
  b.m_eFunctionButton = function;
  b.m_eScrollSetting = scroll;
  return b;
}

std::string At(const char* what, POINT point) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %ld %ld", what, point.x, point.y);
  return text;
}

class Win32OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Ok()) << "no window: is there an X display?";
    ASSERT_TRUE(test::Activate(window.Handle(), window.Handle()));
    screenCursor = window.ScreenPoint(kClient.x, kClient.y);
    ::SetCursorPos(screenCursor.x, screenCursor.y);
    engine.SetScreenSize(Win32OutputSink::PrimaryScreenWidth(),
                         Win32OutputSink::PrimaryScreenHeight());
    ASSERT_TRUE(engine.Start());
    engine.SetTimerId(1);
    Tick();  // opens the controller
    window.Take(0, 0);
  }
  void TearDown() override { engine.Stop(); }

  void Tick() {
    clock.Advance(20);
    engine.Tick(1);
  }
  // One tick with exactly these pad buttons held and the stick at (x, y).
  void Hold(std::initializer_list<int> buttons, std::int32_t x = 0, std::int32_t y = 0) {
    controller.state = test::WithButtons(test::Stick(x, y), buttons);
    Tick();
  }
  // Press and release of `button`: what the window received for each.
  std::pair<Records, Records> Click(int button, std::size_t pressRecords,
                                    std::size_t releaseRecords) {
    Hold({button});
    Records press = window.Take(pressRecords);
    Hold({});
    // Nothing is expected after some releases: a short look for stray messages.
    Records release = window.Take(releaseRecords, releaseRecords == 0 ? 100 : 3000);
    return {press, release};
  }
  POINT Cursor() const {
    POINT point{};
    ::GetCursorPos(&point);
    return point;
  }

  static constexpr POINT kClient{150, 120};  // the cursor in the window, away from the edit box
  test::TestWindow window;
  POINT screenCursor{};
  SettingsStore settings;
  test::FakeController controller;
  Win32OutputSink sink;
  ManualClock clock;
  test::RecordingHost host;
  Engine engine{settings, controller, sink, clock, &host};
};

TEST_F(Win32OutputTest, MouseButtonsActWhereTheCursorIsWithoutMovingIt) {
  struct Case {
    EMouseButton button;
    Records press;
    Records release;
  };
  const std::string at = " 150 120";
  for (const Case& c : {
           Case{MOUSE_LEFT, {"lbuttondown" + at}, {"lbuttonup" + at}},
           Case{MOUSE_RIGHT, {"rbuttondown" + at}, {"rbuttonup" + at}},
           Case{MOUSE_MIDDLE, {"mbuttondown" + at}, {"mbuttonup" + at}},
           // Four events at once on the press, nothing on the release.
           Case{MOUSE_DOUBLE,
                {"lbuttondown" + at, "lbuttonup" + at, "lbuttondown" + at, "lbuttonup" + at},
                {}},
       }) {
    SCOPED_TRACE(c.button);
    settings.SetPadButton(0, Mouse(c.button));
    const auto [press, release] = Click(0, c.press.size(), c.release.size());
    EXPECT_EQ(press, c.press);
    EXPECT_EQ(release, c.release);
    EXPECT_EQ(Cursor().x, screenCursor.x);
    EXPECT_EQ(Cursor().y, screenCursor.y);
  }
}

TEST_F(Win32OutputTest, KeysCarryTheVirtualKeyAndTheScanCodeButNeverTheExtendedFlag) {
  struct Case {
    std::int32_t vk;
    std::int32_t lparam;  // as the key box captured it
    const char* down;
    const char* up;
  };
  for (const Case& c : {
           Case{0x41, 0x001E0001, "keydown 0x41 0x1E", "keyup 0x41 0x1E"},
           // The release's parameter, as a capture keeps it: only the scan code counts.
           Case{0x5A, static_cast<std::int32_t>(0xC02C0001), "keydown 0x5A 0x2C",
                "keyup 0x5A 0x2C"},
           // The keypad's Enter is an extended key; its flag is not passed on.
           Case{0x0D, 0x011C0001, "keydown 0x0D 0x1C", "keyup 0x0D 0x1C"},
       }) {
    SCOPED_TRACE(c.down);
    settings.SetPadButton(5, Key(c.vk, c.lparam));
    const auto [press, release] = Click(5, 1, 1);
    EXPECT_EQ(press, Records{c.down});
    EXPECT_EQ(release, Records{c.up});
  }
}

TEST_F(Win32OutputTest, WindowFunctionsReachTheWindowUnderTheCursorOrTheForegroundWindow) {
  const std::string wheelAt = At("at", screenCursor);
  struct Case {
    CPadButton button;
    const char* expected;
  };
  for (const Case& c : {
           Case{Function(FUNC_SCROLL_UP, SCROLL_6_LINES), "wheel +120 keys 0 "},
           Case{Function(FUNC_SCROLL_DOWN, SCROLL_3_LINES), "wheel -60 keys 0 "},
           Case{Function(FUNC_SCROLL_UP, SCROLL_9_LINES), "wheel +180 keys 0 "},
           Case{Function(FUNC_SCROLL_DOWN, SCROLL_PAGE), "vscroll 3"},
           Case{Function(FUNC_SCROLL_UP, SCROLL_PAGE), "vscroll 2"},
           Case{Function(FUNC_CUT), "command 57635"},
           Case{Function(FUNC_COPY), "command 57634"},
           Case{Function(FUNC_PASTE), "command 57637"},
           Case{Function(FUNC_UNDO), "command 57643"},
           Case{Function(FUNC_REDO), "command 57644"},
           Case{Function(FUNC_CLOSE), "syscommand 0xF060"},
           Case{Function(FUNC_MINIMIZE), "syscommand 0xF020"},
           Case{Function(FUNC_MAXIMIZE), "syscommand 0xF030"},
       }) {
    std::string expected = c.expected;
    if (expected.back() == ' ') expected += wheelAt;
    SCOPED_TRACE(expected);
    settings.SetPadButton(7, c.button);
    const auto [press, release] = Click(7, 1, 0);
    EXPECT_EQ(press, Records{expected});
    EXPECT_TRUE(release.empty());  // a function acts on the press only
  }
}

TEST_F(Win32OutputTest, WindowSwitchingIsItsKeySequence) {
  settings.SetPadButton(10, Function(FUNC_PREV_WINDOW));
  settings.SetPadButton(11, Function(FUNC_NEXT_WINDOW));
  EXPECT_EQ(Click(10, 4, 0).first, (Records{"syskeydown 0x12 0x38", "syskeydown 0x1B 0x01",
                                            "syskeyup 0x1B 0x01", "keyup 0x12 0x38"}));
  EXPECT_EQ(Click(11, 6, 0).first,
            (Records{"keydown 0x10 0x2A", "syskeydown 0x12 0x38", "syskeydown 0x1B 0x01",
                     "syskeyup 0x1B 0x01", "keyup 0x12 0x38", "keyup 0x10 0x2A"}));
}

TEST_F(Win32OutputTest, TheStickSetsTheCursorAndPressesTheArrowKeys) {
  // Digital at 825 pixels a second: 16.5 pixels in a tick of 20 ms, 16 of them moved now.
  Hold({}, 1000, 0);
  EXPECT_EQ(Cursor().x, screenCursor.x + 16);
  EXPECT_EQ(Cursor().y, screenCursor.y);

  CStickOption absolute;
  absolute.m_eMode = STICK_ANALOG_ABSOLUTE;
  absolute.m_ptAAbs_TopLeftX = -900;
  absolute.m_ptAAbs_TopLeftY = -900;
  settings.SetStickOption(absolute);
  Hold({}, 0, 0);  // the centre: the middle of the screen
  EXPECT_EQ(Cursor().x, Win32OutputSink::PrimaryScreenWidth() / 2);
  EXPECT_EQ(Cursor().y, Win32OutputSink::PrimaryScreenHeight() / 2);
  Hold({}, -900, -900);  // the calibrated top left: the screen's first pixel
  EXPECT_EQ(Cursor().x, 0);
  EXPECT_EQ(Cursor().y, 0);
  Hold({}, 1000, 1000);  // beyond the screen: the system keeps it on the last pixel
  EXPECT_EQ(Cursor().x, Win32OutputSink::PrimaryScreenWidth() - 1);
  EXPECT_EQ(Cursor().y, Win32OutputSink::PrimaryScreenHeight() - 1);

  ::SetCursorPos(screenCursor.x, screenCursor.y);
  CStickOption keys;
  keys.m_eMode = STICK_KEYBOARD;
  settings.SetStickOption(keys);
  Hold({}, -1000, 1000);  // lower left: left, then down
  EXPECT_EQ(window.Take(2), (Records{"keydown 0x25 0x4B", "keydown 0x28 0x50"}));
  Hold({});
  EXPECT_EQ(window.Take(2), (Records{"keyup 0x25 0x4B", "keyup 0x28 0x50"}));
}

TEST_F(Win32OutputTest, EverythingHeldGoesUpAtStop) {
  settings.SetPadButton(0, Mouse(MOUSE_LEFT));
  settings.SetPadButton(4, Key(0x41, 0x001E0001));
  CStickOption keys;
  keys.m_eMode = STICK_KEYBOARD;
  settings.SetStickOption(keys);
  Hold({0, 4}, 0, -1000);
  EXPECT_EQ(window.Take(3),
            (Records{"keydown 0x26 0x48", "lbuttondown 150 120", "keydown 0x41 0x1E"}));
  engine.Stop();
  // The pad buttons' outputs in button order, then the arrow keys.
  EXPECT_EQ(window.Take(3), (Records{"lbuttonup 150 120", "keyup 0x41 0x1E", "keyup 0x26 0x48"}));
}

// The engine's time from the multimedia clock, counted from the replay's start.
class SinceStart final : public Clock {
 public:
  std::uint32_t Now() const override { return clock_.Now() - start_; }

 private:
  MultimediaClock clock_;
  std::uint32_t start_ = clock_.Now();
};

TEST(Win32OutputOnTheTimer, AReplayDrivesTheEngineOnTheTimersThreadAndTheStopReleases) {
  test::TestWindow window;
  ASSERT_TRUE(window.Ok());
  ASSERT_TRUE(test::Activate(window.Handle(), window.Handle()));
  const POINT cursor = window.ScreenPoint(200, 150);
  ::SetCursorPos(cursor.x, cursor.y);

  // Errors in the replay show up as the controller's error below.
  ReplayReader reader;
  reader.OpenText(
      "{\"t\": 0}\n"
      "{\"t\": 100, \"buttons\": [4]}\n"
      "{\"t\": 200, \"buttons\": []}\n"
      "{\"t\": 300, \"buttons\": [2]}\n"
      "{\"t\": 400, \"buttons\": [0, 4]}\n",
      "pad.jsonl");
  SettingsStore settings;
  settings.SetPadButton(0, Mouse(MOUSE_LEFT));
  settings.SetPadButton(2, Function(FUNC_SCROLL_DOWN, SCROLL_9_LINES));  // sent, and waited for
  settings.SetPadButton(4, Key(0x41, 0x001E0001));
  SinceStart clock;
  ReplayController controller(reader, clock);
  Win32OutputSink sink;
  Engine engine(settings, controller, sink, clock, nullptr);
  engine.SetScreenSize(Win32OutputSink::PrimaryScreenWidth(),
                       Win32OutputSink::PrimaryScreenHeight());
  MultimediaTimerDriver driver(engine, SystemMultimediaTimer());
  ASSERT_TRUE(driver.Start());
  EXPECT_EQ(window.Take(5, 5000),
            (Records{"keydown 0x41 0x1E", "keyup 0x41 0x1E", At("wheel -180 keys 0 at", cursor),
                     "lbuttondown 200 150", "keydown 0x41 0x1E"}));
  driver.Stop();
  EXPECT_EQ(window.Take(2), (Records{"lbuttonup 200 150", "keyup 0x41 0x1E"}));
  EXPECT_EQ(controller.Error(), "");
}

}  // namespace
}  // namespace quillaro
