// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/uinput/uinput_sink.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <cerrno>
#include <vector>

#include "platform/uinput/uinput_test_support.h"

namespace quillaro {
namespace {

using testing::Abs;
using testing::Ev;
using testing::EventPipe;
using testing::Key;
using testing::kSyn;
using testing::Rel;
using Events = std::vector<Ev>;

// Checks the uinput output sink by reading back the exact input_event records it writes. Each
// fixture test calls the sink, drains a pipe and compares the whole sequence, including the
// SYN_REPORT that closes a report. One pipe takes keys, buttons, wheel and relative motion, the
// other the absolute pointer, so a test can also show that the second device stayed silent.
// Draining empties a pipe, so a comparison covers just what was written since the previous one.
// The tests without the fixture cover the choice of desktop shortcuts and failing writes.
class UinputSinkTest : public ::testing::Test {
 protected:
  // Sinks made here share the same two pipes, so a test with two of them must drain between their
  // calls. The 1024 by 768 screen gives the centre 512,384 and the last pixel 1023,767 that the
  // tests expect.
  UinputOutputSink MakeSink(WindowShortcuts shortcuts = WindowShortcuts::kGnome) {
    UinputSinkOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    options.shortcuts = shortcuts;
    return UinputOutputSink(relative_.writeFd(), absolute_.writeFd(), options);
  }

  EventPipe relative_;
  EventPipe absolute_;
};

// Press and release pass opposite corners as their positions, so a sink that turned them into
// motion would show extra records in one of the pipes.
TEST_F(UinputSinkTest, EachMouseButtonEdgeIsOneReportWhereverTheNormalisedPositionSays) {
  auto sink = MakeSink();
  const struct {
    SinkMouseButton button;
    int code;
  } cases[] = {{SinkMouseButton::kLeft, BTN_LEFT},
               {SinkMouseButton::kRight, BTN_RIGHT},
               {SinkMouseButton::kMiddle, BTN_MIDDLE}};
  for (const auto& c : cases) {
    sink.MouseButton(c.button, true, 65535, 0);
    sink.MouseButton(c.button, false, 0, 65535);
    EXPECT_EQ(relative_.Drain(), (Events{Key(c.code, 1), kSyn, Key(c.code, 0), kSyn})) << c.code;
  }
  // A double click arrives as four calls and goes out as four reports, no motion.
  for (bool down : {true, false, true, false}) sink.MouseButton(SinkMouseButton::kLeft, down, 1, 1);
  EXPECT_EQ(relative_.Drain(), (Events{Key(BTN_LEFT, 1), kSyn, Key(BTN_LEFT, 0), kSyn,
                                       Key(BTN_LEFT, 1), kSyn, Key(BTN_LEFT, 0), kSyn}));
  EXPECT_TRUE(absolute_.Drain().empty());
}

// The kernel codes name key positions, not characters: 0xBA is the colon key of a Japanese
// keyboard, which sits where a US keyboard has its apostrophe.
TEST_F(UinputSinkTest, KeysGoOutAsTheirPhysicalKeysJapaneseKeysIncluded) {
  auto sink = MakeSink();
  const struct {
    std::uint8_t vk;
    int code;
  } cases[] = {
      {0xE2, KEY_RO},         {0xDC, KEY_YEN},
      {0x1C, KEY_HENKAN},     {0xF2, KEY_KATAKANAHIRAGANA},
      {0x1D, KEY_MUHENKAN},   {0xF3, KEY_ZENKAKUHANKAKU},
      {0xBA, KEY_APOSTROPHE}, {0x41, KEY_A},
      {0x10, KEY_LEFTSHIFT},  {0x12, KEY_LEFTALT},
      {0x1B, KEY_ESC},        {0x25, KEY_LEFT},
      {0x28, KEY_DOWN},
  };
  for (const auto& c : cases) {
    sink.Key(c.vk, 0x00, true);  // the scan code plays no part
    sink.Key(c.vk, 0x7F, false);
    EXPECT_EQ(relative_.Drain(), (Events{Key(c.code, 1), kSyn, Key(c.code, 0), kSyn}))
        << std::hex << int(c.vk);
  }
}

// The scan code 0x1E is that of the A key, so a sink that fell back on it for an unmapped virtual
// key would send KEY_A here.
TEST_F(UinputSinkTest, VirtualKeysWithoutAPhysicalKeySendNothing) {
  auto sink = MakeSink();
  for (std::uint8_t vk : {0x00, 0x01, 0x07, 0xFF}) {
    sink.Key(vk, 0x1E, true);
    sink.Key(vk, 0x1E, false);
  }
  EXPECT_TRUE(relative_.Drain().empty());
}

// The caller gives a target, and the step sent is that target minus the position the sink keeps.
// The calls build on each other, so their order matters. The kept position is clamped to the
// screen, while the step is not.
TEST_F(UinputSinkTest, RelativeStepsAreSentAsAskedAndMoveTheSinksIdeaOfTheCursor) {
  auto sink = MakeSink();
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{512, 384}));  // the centre at start

  sink.SetCursorPos(528, 384, CursorMoveKind::kRelative);
  EXPECT_EQ(relative_.Drain(), (Events{Rel(REL_X, 16), kSyn}));
  sink.SetCursorPos(528, 367, CursorMoveKind::kRelative);
  // 367 - 384 gives -17; the axis that does not change is left out of the report.
  EXPECT_EQ(relative_.Drain(), (Events{Rel(REL_Y, -17), kSyn}));
  sink.SetCursorPos(500, 400, CursorMoveKind::kRelative);
  // From 528,367 the step is 500 - 528 = -28 and 400 - 367 = 33, both in one report so that the
  // cursor moves diagonally at once.
  EXPECT_EQ(relative_.Drain(), (Events{Rel(REL_X, -28), Rel(REL_Y, 33), kSyn}));
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{500, 400}));

  // A long stretch applied at once: the whole step goes out, the idea stops at the edge.
  sink.SetCursorPos(500 + 49500, 400, CursorMoveKind::kRelative);
  EXPECT_EQ(relative_.Drain(), (Events{Rel(REL_X, 49500), kSyn}));
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{1023, 400}));
  // At the edge the next step still goes out, so a real cursor elsewhere keeps moving.
  sink.SetCursorPos(1023 + 16, 400, CursorMoveKind::kRelative);
  EXPECT_EQ(relative_.Drain(), (Events{Rel(REL_X, 16), kSyn}));
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{1023, 400}));
  sink.SetCursorPos(-5000, -5000, CursorMoveKind::kRelative);
  // The step counts from the clamped 1023,400, not from the 1039 last asked for: -5000 - 1023 =
  // -6023 and -5000 - 400 = -5400.
  EXPECT_EQ(relative_.Drain(), (Events{Rel(REL_X, -6023), Rel(REL_Y, -5400), kSyn}));
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{0, 0}));

  // No step, no report.
  sink.SetCursorPos(0, 0, CursorMoveKind::kRelative);
  EXPECT_TRUE(relative_.Drain().empty());
  EXPECT_TRUE(absolute_.Drain().empty());
}

// The first case equals the starting centre and is still sent with both axes, unlike a relative
// call without a step.
TEST_F(UinputSinkTest, AbsolutePositionsGoToTheAbsolutePointerClampedToTheScreen) {
  auto sink = MakeSink();
  const struct {
    std::int32_t x, y;
    CursorPos sent;
  } cases[] = {
      {512, 384, {512, 384}}, {0, 0, {0, 0}},        {1024, 768, {1023, 767}},
      {-56, 384, {0, 384}},   {2000, -3, {1023, 0}},
  };
  for (const auto& c : cases) {
    sink.SetCursorPos(c.x, c.y, CursorMoveKind::kAbsolute);
    EXPECT_EQ(absolute_.Drain(), (Events{Abs(ABS_X, c.sent.x), Abs(ABS_Y, c.sent.y), kSyn}))
        << c.x << "," << c.y;
    // The sink keeps the clamped position: after 2000,-3 it reports 1023,0.
    EXPECT_EQ(sink.GetCursorPos(), c.sent);
  }
  EXPECT_TRUE(relative_.Drain().empty());

  // A relative step afterwards starts from the absolute position.
  sink.SetCursorPos(1023 - 10, 5, CursorMoveKind::kRelative);
  // The last absolute case left the sink at 1023,0, hence the steps -10 and 5.
  EXPECT_EQ(relative_.Drain(), (Events{Rel(REL_X, -10), Rel(REL_Y, 5), kSyn}));
}

// A distance of 60 is one notch, and a notch is 120 high-resolution units: 180 becomes 3 notches
// and the value 360. The sign carries over to both records.
TEST_F(UinputSinkTest, WheelNotchesCarryTheirHighResolutionValueInTheSameReport) {
  auto sink = MakeSink();
  const struct {
    std::int32_t distance;
    int notches;
  } cases[] = {{60, 1}, {120, 2}, {180, 3}, {-60, -1}, {-120, -2}, {-180, -3}};
  for (const auto& c : cases) {
    sink.Wheel(c.distance, 10, 20);
    EXPECT_EQ(relative_.Drain(),
              (Events{Rel(REL_WHEEL, c.notches), Rel(REL_WHEEL_HI_RES, 120 * c.notches), kSyn}))
        << c.distance;
  }
  sink.Wheel(0, 10, 20);  // a scroll setting outside the table scrolls nothing
  EXPECT_TRUE(relative_.Drain().empty());
  EXPECT_TRUE(absolute_.Drain().empty());
}

// One call sends both the press and the release, so no key stays down for a later call to lift.
TEST_F(UinputSinkTest, PageScrollTapsPageDownOrPageUp) {
  auto sink = MakeSink();
  sink.VScroll(true, 0, 0);
  EXPECT_EQ(relative_.Drain(), (Events{Key(KEY_PAGEDOWN, 1), kSyn, Key(KEY_PAGEDOWN, 0), kSyn}));
  sink.VScroll(false, 0, 0);
  EXPECT_EQ(relative_.Drain(), (Events{Key(KEY_PAGEUP, 1), kSyn, Key(KEY_PAGEUP, 0), kSyn}));
}

// The records of a shortcut: the modifier goes down first and comes up last, so the key is pressed
// and released while it is held. Each edge is closed by its own SYN_REPORT, which makes eight
// records.
Events Chord(int modifier, int key) {
  return {Key(modifier, 1), kSyn, Key(key, 1), kSyn, Key(key, 0), kSyn, Key(modifier, 0), kSyn};
}

// Just minimising and maximising differ between the desktops, and there only in the key: the
// modifier is the same for both.
TEST_F(UinputSinkTest, WindowCommandsPressTheirShortcutsOnEachDesktop) {
  const struct {
    WindowCommand command;
    int modifier;
    int gnomeKey;
    int kdeKey;
  } cases[] = {
      {WindowCommand::kCut, KEY_LEFTCTRL, KEY_X, KEY_X},
      {WindowCommand::kCopy, KEY_LEFTCTRL, KEY_C, KEY_C},
      {WindowCommand::kPaste, KEY_LEFTCTRL, KEY_V, KEY_V},
      {WindowCommand::kUndo, KEY_LEFTCTRL, KEY_Z, KEY_Z},
      {WindowCommand::kRedo, KEY_LEFTCTRL, KEY_Y, KEY_Y},
      {WindowCommand::kClose, KEY_LEFTALT, KEY_F4, KEY_F4},
      {WindowCommand::kMinimize, KEY_LEFTMETA, KEY_H, KEY_PAGEDOWN},
      {WindowCommand::kMaximize, KEY_LEFTMETA, KEY_UP, KEY_PAGEUP},
  };
  auto gnome = MakeSink(WindowShortcuts::kGnome);
  auto kde = MakeSink(WindowShortcuts::kKde);
  for (const auto& c : cases) {
    gnome.Command(c.command);
    // The KDE sink writes to this pipe too, so it has to be emptied before that sink's turn.
    EXPECT_EQ(relative_.Drain(), Chord(c.modifier, c.gnomeKey)) << int(c.command);
    kde.Command(c.command);
    EXPECT_EQ(relative_.Drain(), Chord(c.modifier, c.kdeKey)) << int(c.command);
  }
}

// Names are separated by colons and must match whole and in upper case: "KDEx" and "kde" do not
// count, while "KDE:" does despite the empty entry after it. An empty list gives the GNOME
// shortcuts.
TEST(UinputShortcuts, TheDesktopListPicksKdeOnlyWhenItNamesKde) {
  const struct {
    const char* desktop;
    WindowShortcuts expected;
  } cases[] = {
      {"GNOME", WindowShortcuts::kGnome}, {"ubuntu:GNOME", WindowShortcuts::kGnome},
      {"KDE", WindowShortcuts::kKde},     {"X-Generic:KDE", WindowShortcuts::kKde},
      {"", WindowShortcuts::kGnome},      {"KDEx:sway", WindowShortcuts::kGnome},
      {"kde", WindowShortcuts::kGnome},   {"KDE:", WindowShortcuts::kKde},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortcutsForDesktop(c.desktop), c.expected) << c.desktop;
}

// Writes to descriptor -1 fail with EBADF. The calls still return, and the error is kept for
// LastWriteError().
TEST(UinputSinkWrites, AFailingDescriptorLosesTheEventsButNothingBreaks) {
  UinputSinkOptions options;
  UinputOutputSink sink(-1, -1, options);
  sink.MouseButton(SinkMouseButton::kLeft, true, 0, 0);
  sink.SetCursorPos(5, 5, CursorMoveKind::kAbsolute);
  EXPECT_EQ(sink.LastWriteError(), EBADF);
  // The kept position moves even though the write failed, so it can differ from where the real
  // pointer is.
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{5, 5}));
}

}  // namespace
}  // namespace quillaro
