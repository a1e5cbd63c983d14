// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/stick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fakes.h"

namespace quillaro {
namespace {

using Calls = std::vector<std::string>;
using test::Stick;
using test::WithButtons;

// Feeds joystick states tick by tick to a StickHandler and checks the cursor moves and arrow keys
// that reach the recording sink. The handler keeps state between ticks: the sub-pixel remainder,
// the last absolute position and the arrows that are down. Tests that need a clean start therefore
// build a fresh handler, while others rely on the order of their ticks. The sink holds the cursor
// and clamps it to the 1024 by 768 screen.
class StickTest : public ::testing::Test {
 protected:
  StickTest() { stick.SetScreenSize(1024, 768); }

  // The other options keep their defaults, and many expected numbers rest on them: dead zone 195
  // and speed 1000 for analog relative, speed 825 for digital, top-left -900, -900 for absolute.
  CStickOption Mode(EStickMode mode) {
    CStickOption o;
    o.m_eMode = mode;
    return o;
  }

  // The x steps of `ticks` ticks with the same input.
  std::vector<std::int32_t> XSteps(int ticks, std::uint32_t elapsed, const DIJOYSTATE2& state,
                                   const CStickOption& option) {
    std::vector<std::int32_t> steps;
    for (int i = 0; i < ticks; ++i) {
      // Putting the cursor back before each tick makes the difference below the step of that tick
      // alone and keeps it away from the screen edge. The remainder inside the handler still
      // carries over.
      sink.cursor = {500, 300};
      stick.ProcessStick(elapsed, state, option, false);
      steps.push_back(sink.cursor.x - 500);
    }
    sink.Take();
    return steps;
  }

  test::RecordingSink sink{/*recordReads=*/true};
  StickHandler stick{sink};
};

TEST_F(StickTest, AnalogRelativeDeadZone) {
  CStickOption o = Mode(STICK_ANALOG_RELATIVE);  // dead zone 195, speed 1000
  struct Case {
    std::int32_t lX;
    float remainder;  // dx * 1000 * 20 * 1e-6, no whole pixel yet
  };
  for (const Case& c :
       {Case{195, 0.0f}, Case{-195, 0.0f}, Case{196, 0.02f}, Case{-196, -0.02f}, Case{240, 0.9f}}) {
    // A shared handler would add up the remainders of the cases. The dead zone is subtracted, not
    // just compared: 240 leaves 45, and 45 * 1000 * 20 * 1e-6 = 0.9.
    StickHandler fresh{sink};
    fresh.ProcessStick(20, Stick(c.lX, 0), o, false);
    EXPECT_FLOAT_EQ(fresh.Remainder().x, c.remainder) << c.lX;
    EXPECT_FLOAT_EQ(fresh.Remainder().y, 0.0f);
  }
  EXPECT_TRUE(sink.Take().empty());  // no whole pixel: the cursor is not even read
}

TEST_F(StickTest, AnalogRelativeKeepsTheSubPixelRemainder) {
  // dx 805 at speed 1000 over 20 ms is 16.1 pixels: 16 each tick, 17 on the tenth.
  const auto steps = XSteps(10, 20, Stick(1000, 0), Mode(STICK_ANALOG_RELATIVE));
  // Each tick leaves 0.1 behind, so the tenth adds 16.1 to 0.9 and reaches 17. That sum sits right
  // on the whole pixel, so a change in the order or precision of the float arithmetic can shift
  // the extra pixel to another tick.
  EXPECT_EQ(steps, (std::vector<std::int32_t>{16, 16, 16, 16, 16, 16, 16, 16, 16, 17}));
}

TEST_F(StickTest, RelativeMoveReadsThenSetsTheCursor) {
  stick.ProcessStick(20, Stick(-1000, 1000), Mode(STICK_ANALOG_RELATIVE), false);
  EXPECT_EQ(sink.Take(), (Calls{"read", "cursor 496 400"}));
  EXPECT_EQ(sink.lastMoveKind, CursorMoveKind::kRelative);
}

TEST_F(StickTest, DigitalAlternatesAroundHalfPixels) {
  const CStickOption o = Mode(STICK_DIGITAL);  // speed 825: 16.5 pixels per 20 ms
  // 16.5 moves 16 and keeps 0.5; the next tick has 17.0, moves 17 and keeps nothing.
  EXPECT_EQ(XSteps(4, 20, Stick(1000, 0), o), (std::vector<std::int32_t>{16, 17, 16, 17}));
  StickHandler fresh{sink};
  std::vector<std::int32_t> steps;
  for (int i = 0; i < 4; ++i) {
    sink.cursor = {500, 300};
    fresh.ProcessStick(20, Stick(-1000, 0), o, false);
    steps.push_back(sink.cursor.x - 500);
  }
  // Truncation toward zero keeps a remainder of -0.5.
  EXPECT_EQ(steps, (std::vector<std::int32_t>{-16, -17, -16, -17}));
}

TEST_F(StickTest, DigitalThresholdsAreStrict) {
  const CStickOption o = Mode(STICK_DIGITAL);
  for (std::int32_t x : {500, -500, 0, 499}) {
    stick.ProcessStick(20, Stick(x, x), o, false);
    EXPECT_TRUE(sink.Take().empty()) << x;
  }
  stick.ProcessStick(20, Stick(501, -501), o, false);
  // One unit past the threshold already gives full speed: 16.5 pixels truncate to 16 each way, so
  // 512 + 16 and 384 - 16.
  EXPECT_EQ(sink.Take(), (Calls{"read", "cursor 528 368"}));
}

TEST_F(StickTest, ALongElapsedTimeIsOneStepClampedByTheSink) {
  stick.ProcessStick(60000, Stick(1000, 0), Mode(STICK_DIGITAL), false);
  // 825 px/s for 60 s is 49 500 pixels at once.
  EXPECT_EQ(sink.Take(), (Calls{"read", "cursor 1023 384"}));
}

TEST_F(StickTest, SlowWinsOverTurbo) {
  CStickOption o = Mode(STICK_DIGITAL);
  o.m_iDRel_Speed = 1000;
  o.m_iDRel_SpeedS = 100;
  o.m_iDRel_SpeedT = 3000;
  struct Case {
    std::int32_t slowButton;
    std::int32_t turboButton;
    std::initializer_list<int> pressed;
    std::int32_t step;  // pixels in 100 ms
  };
  // The step is speed * 100 ms / 1000: 100 at normal speed, 10 slow, 300 turbo. An index of -1
  // means that no button is chosen. DIJOYSTATE2 has 128 buttons, so 128 is the first index past
  // the array and must be rejected before the lookup.
  const Case cases[] = {
      {6, 7, {}, 100},
      {6, 7, {6}, 10},
      {6, 7, {7}, 300},
      {6, 7, {6, 7}, 10},
      {-1, 7, {6, 7}, 300},
      {-1, -1, {6, 7}, 100},
      // Indices beyond the button array count as not pressed.
      {128, 7, {7}, 300},
      {6, 200, {}, 100},
      {6, 2147483647, {}, 100},
  };
  for (const Case& c : cases) {
    o.m_iDRel_ButtonS = c.slowButton;
    o.m_iDRel_ButtonT = c.turboButton;
    StickHandler fresh{sink};
    sink.cursor = {500, 300};
    fresh.ProcessStick(100, WithButtons(Stick(1000, 0), c.pressed), o, false);
    EXPECT_EQ(sink.cursor.x - 500, c.step) << c.slowButton << " " << c.turboButton;
  }
  // The analog relative mode has its own pair.
  CStickOption a = Mode(STICK_ANALOG_RELATIVE);
  a.m_iARel_StillRegion = 0;
  a.m_iARel_ButtonS = 2;
  a.m_iARel_ButtonT = 3;
  sink.cursor = {500, 300};
  stick.ProcessStick(1000, WithButtons(Stick(500, 0), {2, 3}), a, false);
  EXPECT_EQ(sink.cursor.x - 500, 50);  // the slow speed 100: 500 * 100 * 1000 ms * 1e-6
}

TEST_F(StickTest, AnalogAbsoluteMapsTheCalibratedRange) {
  const CStickOption o = Mode(STICK_ANALOG_ABSOLUTE);  // top-left -900, -900
  struct Case {
    std::int32_t x, y;
    Calls expected;
  };
  // An axis maps to (value - left) / (-2 * left) * width, so 0 gives 900 / 1800 * 1024 = 512 and
  // -1000 gives -56.9, truncated to -56. The cases share one handler and their order matters: the
  // second is silent because the first set the same point. No "read" appears, as both axes are
  // calibrated.
  const Case cases[] = {
      {0, 0, {"cursor 512 384"}},
      {0, 0, {}},  // unchanged: not set again
      {-900, -900, {"cursor 0 0"}},
      {900, 900, {"cursor 1023 767"}},  // (1024, 768), clamped by the sink
      {-1000, 0, {"cursor 0 384"}},     // (-56, 384)
  };
  for (const Case& c : cases) {
    stick.ProcessStick(20, Stick(c.x, c.y), o, false);
    EXPECT_EQ(sink.Take(), c.expected) << c.x << "," << c.y;
  }
  // The handler remembers the position before the clamp, so its check for an unchanged position
  // compares unclamped values.
  EXPECT_EQ(stick.LastAbsolute(), (CursorPos{-56, 384}));
  EXPECT_EQ(sink.lastMoveKind, CursorMoveKind::kAbsolute);
}

TEST_F(StickTest, AnalogAbsoluteWithAnUncalibratedAxisLeavesThatAxisAlone) {
  CStickOption o = Mode(STICK_ANALOG_ABSOLUTE);
  // With a corner of 0 the range -2 * 0 is empty and would be divided by. The axis takes its value
  // from the current cursor instead, which is why a "read" precedes the move.
  o.m_ptAAbs_TopLeftX = 0;
  sink.cursor = {100, 100};
  stick.ProcessStick(20, Stick(500, 0), o, false);
  EXPECT_EQ(sink.Take(), (Calls{"read", "cursor 100 384"}));
  stick.ProcessStick(20, Stick(-700, 0), o, false);  // only X changed: nothing to do
  EXPECT_TRUE(sink.Take().empty());

  o.m_ptAAbs_TopLeftY = 0;
  stick.ProcessStick(20, Stick(900, 900), o, false);
  EXPECT_TRUE(sink.Take().empty());
  // X still has its initial 0, because an uncalibrated axis is not stored; Y keeps the 384 of the
  // first tick.
  EXPECT_EQ(stick.LastAbsolute(), (CursorPos{0, 384}));
}

TEST_F(StickTest, KeyboardModePressesAndReleasesEachArrowOnce) {
  const CStickOption o = Mode(STICK_KEYBOARD);
  stick.ProcessStick(20, Stick(-1000, 1000), o, false);  // to the lower left in one tick
  stick.ProcessStick(20, Stick(-1000, 1000), o, false);  // held: nothing more
  stick.ProcessStick(20, Stick(0, 0), o, false);
  stick.ProcessStick(20, Stick(1000, -1000), o, false);
  stick.ProcessStick(20, Stick(500, -500), o, false);  // exactly 500 is not active
  // Within a tick the arrows are handled in the order left, up, right, down (0x25 to 0x28),
  // whether they go down or up.
  EXPECT_EQ(sink.Take(), (Calls{"key down 0x25 0x4B", "key down 0x28 0x50", "key up 0x25 0x4B",
                                "key up 0x28 0x50", "key down 0x26 0x48", "key down 0x27 0x4D",
                                "key up 0x26 0x48", "key up 0x27 0x4D"}));
}

TEST_F(StickTest, ArrowsStayDownAcrossAModeChangeUntilReleased) {
  stick.ProcessStick(20, Stick(1000, 1000), Mode(STICK_KEYBOARD), false);
  stick.ProcessStick(20, Stick(0, 0), Mode(STICK_ANALOG_ABSOLUTE), false);
  EXPECT_EQ(sink.Take(), (Calls{"key down 0x27 0x4D", "key down 0x28 0x50", "cursor 512 384"}));
  EXPECT_TRUE(stick.ArrowDown(ARROW_RIGHT));
  stick.ProcessStick(20, Stick(-1000, -1000), Mode(STICK_KEYBOARD), false);
  stick.ReleaseArrowKeys();
  // Reversing the stick in one tick presses left and up before right and down are let go, since
  // the order goes by arrow and not by edge. ReleaseArrowKeys then lifts the two that are still
  // down.
  EXPECT_EQ(sink.Take(), (Calls{"key down 0x25 0x4B", "key down 0x26 0x48", "key up 0x27 0x4D",
                                "key up 0x28 0x50", "key up 0x25 0x4B", "key up 0x26 0x48"}));
  for (int d = ARROW_LEFT; d <= ARROW_DOWN; ++d) EXPECT_FALSE(stick.ArrowDown(d));
  stick.ReleaseArrowKeys();
  EXPECT_TRUE(sink.Take().empty());
}

TEST_F(StickTest, UnknownModesAndSuspensionTouchNothing) {
  CStickOption o = Mode(STICK_DIGITAL);
  stick.ProcessStick(10, Stick(1000, -1000), o, false);  // 8.25 each way
  sink.Take();
  const MoveRemainder before = stick.Remainder();
  for (std::int32_t mode : {4, -1}) {
    o.m_eMode = static_cast<EStickMode>(mode);
    stick.ProcessStick(20, Stick(1000, 1000), o, false);
  }
  o.m_eMode = STICK_KEYBOARD;
  stick.ProcessStick(20, Stick(1000, 1000), o, /*suspended=*/true);
  o.m_eMode = STICK_DIGITAL;
  stick.ProcessStick(20, Stick(1000, 1000), o, /*suspended=*/true);
  EXPECT_TRUE(sink.Take().empty());
  EXPECT_FLOAT_EQ(stick.Remainder().x, before.x);
  EXPECT_FLOAT_EQ(stick.Remainder().y, before.y);
  EXPECT_FALSE(stick.ArrowDown(ARROW_RIGHT));
  // The remainder resumes afterwards: 0.25 + 16.5 = 16.75.
  sink.cursor = {500, 300};
  stick.ProcessStick(20, Stick(1000, 0), o, false);
  EXPECT_EQ(sink.cursor.x, 516);
  // The cursor step of 16 would be the same without the old remainder; 0.75 instead of 0.5 shows
  // that the 0.25 survived the unknown modes and the suspension.
  EXPECT_FLOAT_EQ(stick.Remainder().x, 0.75f);
}

TEST_F(StickTest, AccumulateMoveTruncatesTowardZero) {
  struct Case {
    float fx, fy;
    std::int32_t ix, iy;
  };
  // The cases build on each other. For x: 0.6 gives 0; 0.6 + 0.6 = 1.2 gives 1 and keeps 0.2; 0.2
  // - 1.7 = -1.5 gives -1 and keeps -0.5.
  const Case cases[] = {{0.6f, -0.6f, 0, 0}, {0.6f, -0.6f, 1, -1}, {-1.7f, 1.7f, -1, 1}};
  for (const Case& c : cases) {
    const PixelStep step = stick.AccumulateMove(c.fx, c.fy);
    EXPECT_EQ(step.x, c.ix);
    EXPECT_EQ(step.y, c.iy);
  }
  EXPECT_NEAR(stick.Remainder().x, -0.5f, 1e-5);
  EXPECT_NEAR(stick.Remainder().y, 0.5f, 1e-5);
}

TEST_F(StickTest, HandEditedExtremesStayDefined) {
  CStickOption o = Mode(STICK_ANALOG_RELATIVE);
  o.m_iARel_StillRegion = -2147483647 - 1;
  // Together with the longest elapsed time this is about 9.2e12 pixels per unit of deflection, far
  // beyond int32, so the step has to saturate before it is added to the cursor.
  o.m_iARel_Speed = 2147483647;
  sink.cursor = {500, 300};
  stick.ProcessStick(4294967295u, Stick(1000, -1000), o, false);
  EXPECT_EQ(sink.cursor, (CursorPos{1023, 767}));  // both deflections come out positive
  CStickOption a = Mode(STICK_ANALOG_ABSOLUTE);
  // A positive corner mirrors the axis: (1000 - 1) / -2 * 1024 is far below 0 and clamps to 0. On
  // Y, (1000 + 1) / 2 * 768 is far above the screen and clamps to 767.
  a.m_ptAAbs_TopLeftX = 1;
  a.m_ptAAbs_TopLeftY = -1;
  stick.ProcessStick(20, Stick(1000, 1000), a, false);
  EXPECT_EQ(sink.cursor, (CursorPos{0, 767}));
}

}  // namespace
}  // namespace quillaro
