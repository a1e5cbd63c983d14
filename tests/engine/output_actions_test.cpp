// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/output_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine_fakes.h"

namespace quillaro {
namespace {

using Calls = std::vector<std::string>;

// Checks how a pad button's assignment becomes output: press and release edges go through
// Dispatch, and the recording sink turns the resulting calls into strings that are compared in
// order. HeldOutput carries what went down from the press to the release, so both edges of one
// button must get the same object. The expected numbers rest on a 1024 by 768 screen with the
// cursor at 512, 384 unless a test moves it.
class OutputActionsTest : public ::testing::Test {
 protected:
  OutputActionsTest() { actions.SetScreenSize(1024, 768); }

  Calls PressAndRelease(const CPadButton& button) {
    HeldOutput held;
    actions.Dispatch(EDGE_PRESS, button, held);
    actions.Dispatch(EDGE_RELEASE, button, held);
    // The release has to clear whatever the press noted, or a later release would let go of it a
    // second time.
    EXPECT_EQ(held, HeldOutput{});
    return sink.Take();
  }

  // Must stay above actions, which is constructed from it, since members are initialised in
  // declaration order. With recordReads on, a cursor query is logged as "read", so an empty log
  // also proves that the cursor was not queried.
  test::RecordingSink sink{/*recordReads=*/true};
  OutputActions actions{sink};
};

CPadButton Mouse(EMouseButton which) {
  CPadButton b;
  b.m_eButtonType = BUTTON_MOUSE;
  b.m_eMouseButton = which;
  return b;
}

CPadButton Function(EFunctionButton function, EScrollSetting scroll = SCROLL_6_LINES) {
  CPadButton b;
  b.m_eButtonType = BUTTON_FUNCTION;
  b.m_eFunctionButton = function;
  b.m_eScrollSetting = scroll;
  return b;
}

TEST_F(OutputActionsTest, MouseButtonsGoDownAndUpAtTheNormalisedCursor) {
  struct Case {
    EMouseButton button;
    const char* name;
  };
  for (const Case& c :
       {Case{MOUSE_LEFT, "left"}, Case{MOUSE_RIGHT, "right"}, Case{MOUSE_MIDDLE, "middle"}}) {
    SCOPED_TRACE(c.name);
    // 512 * 65535 / 1024 and 384 * 65535 / 768 are both 32767.5, truncated to 32767. The second
    // "read" shows that the release uses the cursor position of that moment, not the one of the
    // press.
    EXPECT_EQ(PressAndRelease(Mouse(c.button)),
              (Calls{"read", std::string("mouse ") + c.name + " down 32767 32767", "read",
                     std::string("mouse ") + c.name + " up 32767 32767"}));
  }
}

TEST_F(OutputActionsTest, NormalisationDividesByTheWidthItself) {
  struct Case {
    CursorPos cursor;
    const char* expected;
  };
  // 1023 * 65535 / 1024 truncates to 65471, while dividing by 1023 would give 65535, so the last
  // pixel tells the two formulas apart.
  for (const Case& c :
       {Case{{0, 0}, "mouse left down 0 0"}, Case{{512, 384}, "mouse left down 32767 32767"},
        Case{{1023, 767}, "mouse left down 65471 65449"}}) {
    sink.cursor = c.cursor;
    HeldOutput held;
    actions.MouseButtonAction(EDGE_PRESS, Mouse(MOUSE_LEFT), held);
    EXPECT_EQ(sink.Take(), (Calls{"read", c.expected}));
  }
}

TEST_F(OutputActionsTest, DoubleClickIsFourEventsOnPressAndNothingOnRelease) {
  sink.cursor = {100, 200};
  // One read serves the four events, so they share a point: 100 * 65535 / 1024 = 6399.9 and 200 *
  // 65535 / 768 = 17066.4, both truncated.
  EXPECT_EQ(PressAndRelease(Mouse(MOUSE_DOUBLE)),
            (Calls{"read", "mouse left down 6399 17066", "mouse left up 6399 17066",
                   "mouse left down 6399 17066", "mouse left up 6399 17066"}));
}

TEST_F(OutputActionsTest, MouseButtonOutsideItsRangeDoesNothing) {
  EXPECT_TRUE(PressAndRelease(Mouse(static_cast<EMouseButton>(4))).empty());
  EXPECT_TRUE(PressAndRelease(Mouse(static_cast<EMouseButton>(-1))).empty());
}

TEST_F(OutputActionsTest, KeyTakesTheLowByteAndTheScanCodeOfTheKeystrokeParameter) {
  struct Case {
    std::int32_t vk;
    std::int32_t lParam;
    Calls expected;
  };
  // The scan code is bits 16 to 23 of the parameter: 0x001E0001 gives 0x1E and 0xC1520001 gives
  // 0x52. A virtual key of 0x141 is cut to 0x41.
  const Case cases[] = {
      {0x41, 0x001E0001, {"key down 0x41 0x1E", "key up 0x41 0x1E"}},
      // The extended flag (bit 24) and the transition bits are not passed on.
      {0x2D, static_cast<std::int32_t>(0xC1520001u), {"key down 0x2D 0x52", "key up 0x2D 0x52"}},
      {0x141, 0x00300000, {"key down 0x41 0x30", "key up 0x41 0x30"}},
      // No key chosen: key events with virtual key 0 all the same.
      {0, 0, {"key down 0x00 0x00", "key up 0x00 0x00"}},
  };
  for (const Case& c : cases) {
    CPadButton b;
    b.m_eButtonType = BUTTON_KEYBOARD;
    b.m_nKeyboardVKey = c.vk;
    b.m_nKeyboardLParam = c.lParam;
    EXPECT_EQ(PressAndRelease(b), c.expected) << c.vk;
  }
}

TEST_F(OutputActionsTest, FunctionsActOnPressOnly) {
  struct Case {
    CPadButton button;
    Calls expected;
  };
  // The wheel amount is 20 per line, negative for down: 3 lines give -60, 9 give 180. The two
  // window functions tap Esc inside Alt, or inside Shift and Alt, and let the modifiers go in
  // reverse order, so no key stays down afterwards.
  const Case cases[] = {
      {Function(FUNC_SCROLL_UP, SCROLL_6_LINES), {"read", "wheel 120 512 384"}},
      {Function(FUNC_SCROLL_DOWN, SCROLL_3_LINES), {"read", "wheel -60 512 384"}},
      {Function(FUNC_SCROLL_UP, SCROLL_9_LINES), {"read", "wheel 180 512 384"}},
      {Function(FUNC_SCROLL_DOWN, SCROLL_PAGE), {"read", "vscroll pagedown"}},
      {Function(FUNC_SCROLL_UP, SCROLL_PAGE), {"read", "vscroll pageup"}},
      // A scroll amount outside the list scrolls by 0 lines.
      {Function(FUNC_SCROLL_UP, static_cast<EScrollSetting>(9)), {"read", "wheel 0 512 384"}},
      {Function(FUNC_CUT), {"command cut"}},
      {Function(FUNC_COPY), {"command copy"}},
      {Function(FUNC_PASTE), {"command paste"}},
      {Function(FUNC_UNDO), {"command undo"}},
      {Function(FUNC_REDO), {"command redo"}},
      {Function(FUNC_CLOSE), {"command close"}},
      {Function(FUNC_MINIMIZE), {"command minimize"}},
      {Function(FUNC_MAXIMIZE), {"command maximize"}},
      {Function(FUNC_PREV_WINDOW),
       {"key down 0x12 0x38", "key down 0x1B 0x01", "key up 0x1B 0x01", "key up 0x12 0x38"}},
      {Function(FUNC_NEXT_WINDOW),
       {"key down 0x10 0x2A", "key down 0x12 0x38", "key down 0x1B 0x01", "key up 0x1B 0x01",
        "key up 0x12 0x38", "key up 0x10 0x2A"}},
      {Function(static_cast<EFunctionButton>(12)), {}},
      {Function(static_cast<EFunctionButton>(-1)), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PressAndRelease(c.button), c.expected) << c.button.m_eFunctionButton;
  }
}

TEST_F(OutputActionsTest, TypesWithoutOutputDoNothing) {
  CPadButton none;
  EXPECT_TRUE(PressAndRelease(none).empty());
  CPadButton odd;
  odd.m_eButtonType = static_cast<EButtonType>(7);
  EXPECT_TRUE(PressAndRelease(odd).empty());
}

TEST_F(OutputActionsTest, ReleaseLetsGoOfWhatWentDownNotOfTheCurrentAssignment) {
  HeldOutput held;
  actions.Dispatch(EDGE_PRESS, Mouse(MOUSE_RIGHT), held);
  CPadButton key;
  key.m_eButtonType = BUTTON_KEYBOARD;
  key.m_nKeyboardVKey = 0x41;
  // The key assignment passed here is ignored: held still names the right mouse button, so that is
  // what goes up.
  actions.Dispatch(EDGE_RELEASE, key, held);
  EXPECT_EQ(sink.Take(),
            (Calls{"read", "mouse right down 32767 32767", "read", "mouse right up 32767 32767"}));

  // Pressed as a key, released after it was reassigned to nothing.
  actions.Dispatch(EDGE_PRESS, key, held);
  actions.Dispatch(EDGE_RELEASE, CPadButton{}, held);
  EXPECT_EQ(sink.Take(), (Calls{"key down 0x41 0x00", "key up 0x41 0x00"}));

  // Pressed while it did nothing, released as a mouse button: nothing went down, so
  // nothing goes up.
  actions.Dispatch(EDGE_PRESS, CPadButton{}, held);
  actions.Dispatch(EDGE_RELEASE, Mouse(MOUSE_LEFT), held);
  EXPECT_TRUE(sink.Take().empty());
}

TEST(TruncToInt32Test, TruncatesTowardZeroAndSaturates) {
  EXPECT_EQ(TruncToInt32(16.9), 16);
  EXPECT_EQ(TruncToInt32(-16.9), -16);
  EXPECT_EQ(TruncToInt32(1e20), 2147483647);
  EXPECT_EQ(TruncToInt32(-1e20), -2147483647 - 1);
  // NaN compares false with both limits, so range checks alone would let it through to a
  // conversion that C++ leaves undefined.
  EXPECT_EQ(TruncToInt32(std::nan("")), 0);
}

}  // namespace
}  // namespace quillaro
