// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine driving the uinput sink: what reaches the devices for the stick modes, and
// that nothing stays held down once the engine stops.
#include <gtest/gtest.h>
#include <linux/input.h>

#include <vector>

#include "engine/engine.h"
#include "engine/engine_fakes.h"
#include "platform/uinput/uinput_sink.h"
#include "platform/uinput/uinput_test_support.h"

namespace quillaro {
namespace {

using testing::Abs;
using testing::Ev;
using testing::Key;
using testing::kSyn;
using testing::Rel;
using Events = std::vector<Ev>;

constexpr std::uint32_t kTimer = 3;

class UinputEngineTest : public ::testing::Test {
 protected:
  UinputEngineTest() {
    engine.SetScreenSize(1024, 768);
    EXPECT_TRUE(engine.Start());
    engine.SetTimerId(kTimer);
    TickAt(0);  // opens the controller
  }

  void TickAt(std::uint32_t t) {
    clock.Set(t);
    engine.Tick(kTimer);
  }

  void SetMode(EStickMode mode) {
    CStickOption option;
    option.m_eMode = mode;
    settings.SetStickOption(option);
  }

  static UinputSinkOptions Options() {
    UinputSinkOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    return options;
  }

  testing::EventPipe relative;
  testing::EventPipe absolute;
  UinputOutputSink sink{relative.writeFd(), absolute.writeFd(), Options()};
  SettingsStore settings;
  test::FakeController controller;
  ManualClock clock;
  Engine engine{settings, controller, sink, clock, nullptr};
};

TEST_F(UinputEngineTest, StickModesMoveThroughTheRightDevice) {
  SetMode(STICK_DIGITAL);  // 825 px/s: 16.5 px per 20 ms
  controller.state = test::Stick(1000, 0);
  TickAt(20);
  EXPECT_EQ(relative.Drain(), (Events{Rel(REL_X, 16), kSyn}));
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{528, 384}));

  SetMode(STICK_ANALOG_ABSOLUTE);  // top-left (-900, -900): half way is a quarter screen
  controller.state = test::Stick(-450, -450);
  TickAt(40);
  TickAt(60);  // unchanged: set once
  EXPECT_EQ(absolute.Drain(), (Events{Abs(ABS_X, 256), Abs(ABS_Y, 192), kSyn}));
  EXPECT_TRUE(relative.Drain().empty());

  // Relative steps continue from where the absolute mode left the cursor (x keeps the
  // half pixel left over from the first step).
  SetMode(STICK_DIGITAL);
  controller.state = test::Stick(-1000, 1000);
  TickAt(80);
  EXPECT_EQ(relative.Drain(), (Events{Rel(REL_X, -16), Rel(REL_Y, 16), kSyn}));
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{240, 208}));
}

TEST_F(UinputEngineTest, StopReleasesEveryHeldKeyAndButton) {
  SetMode(STICK_KEYBOARD);
  CPadButton ro;
  ro.m_eButtonType = BUTTON_KEYBOARD;
  ro.m_nKeyboardVKey = 0xE2;
  settings.SetPadButton(2, ro);
  CPadButton right;
  right.m_eButtonType = BUTTON_MOUSE;
  right.m_eMouseButton = MOUSE_RIGHT;
  settings.SetPadButton(5, right);

  controller.state = test::WithButtons(test::Stick(1000, -1000), {2, 5});
  TickAt(20);
  EXPECT_EQ(relative.Drain(), (Events{Key(KEY_UP, 1), kSyn, Key(KEY_RIGHT, 1), kSyn, Key(KEY_RO, 1),
                                      kSyn, Key(BTN_RIGHT, 1), kSyn}));

  engine.Stop();
  EXPECT_EQ(relative.Drain(), (Events{Key(KEY_RO, 0), kSyn, Key(BTN_RIGHT, 0), kSyn, Key(KEY_UP, 0),
                                      kSyn, Key(KEY_RIGHT, 0), kSyn}));
  EXPECT_TRUE(absolute.Drain().empty());
}

}  // namespace
}  // namespace quillaro
