// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/button_mapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fakes.h"

namespace quillaro {
namespace {

using Calls = std::vector<std::string>;

// Feeds ButtonMapper a made-up clock and pad states, and compares the calls that reach a recording
// sink with the exact expected texts. A tick goes from MapButtons through OutputActions to the
// sink, and each call is stamped with the tick that caused it. The mapper remembers per button
// what it last sent, so the tests depend on the order of ticks, and most begin with one where
// nothing is pressed. Keys made here have no scan code set, hence the 0x00 that ends each key
// text.
CPadButton Key(std::int32_t vk) {
  CPadButton b;
  b.m_eButtonType = BUTTON_KEYBOARD;
  b.m_nKeyboardVKey = vk;
  return b;
}

// The speed is in repeats per second, so the period is 1000 / speed ms: 100 for speed 10, 20 for
// speed 50. A repeat sends a release, and the next tick that is not due sends the press again.
CPadButton RapidKey(std::int32_t waitTime, std::int32_t speed) {
  CPadButton b = Key(0x41);
  b.m_bRF = true;
  b.m_iRFWaitTime = waitTime;
  b.SetRFSpeed(speed);
  return b;
}

class ButtonMapperTest : public ::testing::Test {
 protected:
  // The recording sink's cursor starts at 512, 384, the middle of this screen. Mouse calls are
  // therefore logged at 32767 32767, the middle of a range from 0 to 65535.
  ButtonMapperTest() { actions.SetScreenSize(1024, 768); }

  // One mapper call; what it sent is logged as "t=<now> <call>".
  void Tick(std::uint32_t now, std::initializer_list<int> pressed, bool suspended = false) {
    mapper.MapButtons(now, test::WithButtons({}, pressed), buttons, suspended);
    // Take empties the sink, so no call is stamped twice. Calls made outside a Tick, as by
    // ReleaseAll, stay in the sink and do not enter the log.
    for (const std::string& call : sink.Take())
      log.push_back("t=" + std::to_string(now) + " " + call);
  }

  Calls TakeLog() {
    Calls out;
    out.swap(log);
    return out;
  }

  // The order of these members matters: actions is built on sink and mapper on actions, and
  // members are constructed in the order they are declared.
  test::RecordingSink sink;
  OutputActions actions{sink};
  ButtonMapper mapper{actions};
  PadButtonArray buttons{};
  Calls log;
};

// Button 0 held from `pressAt` (inclusive) to `releaseAt` (exclusive), ticks every 20 ms
// from 0 to `end`.
struct HoldCase {
  const char* name;
  CPadButton button;
  std::uint32_t pressAt;
  std::uint32_t releaseAt;
  std::uint32_t end;
  Calls expected;
};

TEST_F(ButtonMapperTest, HoldingAButton) {
  CPadButton reversed = Key(0x41);
  reversed.m_bReverse = true;
  CPadButton doubleClick;
  doubleClick.m_eButtonType = BUTTON_MOUSE;
  doubleClick.m_eMouseButton = MOUSE_DOUBLE;
  doubleClick.m_bRF = true;
  doubleClick.SetRFSpeed(10);
  CPadButton scroll;
  scroll.m_eButtonType = BUTTON_FUNCTION;
  scroll.m_eFunctionButton = FUNC_COPY;

  const HoldCase cases[] = {
      {"plain key",
       Key(0x41),
       100,
       160,
       200,
       {"t=100 key down 0x41 0x00", "t=160 key up 0x41 0x00"}},
      {"rapid fire, wait 0, speed 10",
       RapidKey(0, 10),
       1000,
       1300,
       1400,
       {"t=1000 key down 0x41 0x00", "t=1020 key up 0x41 0x00", "t=1040 key down 0x41 0x00",
        "t=1140 key up 0x41 0x00", "t=1160 key down 0x41 0x00", "t=1260 key up 0x41 0x00",
        "t=1280 key down 0x41 0x00", "t=1300 key up 0x41 0x00"}},
      {"rapid fire waits strictly longer than the wait time",
       RapidKey(100, 10),
       1000,
       1250,
       1300,
       {"t=1000 key down 0x41 0x00", "t=1120 key up 0x41 0x00", "t=1140 key down 0x41 0x00",
        "t=1240 key up 0x41 0x00"}},
      // 20 ms is not more than a period of 20.0: a cycle takes 40 ms.
      {"a difference equal to the period is not due",
       RapidKey(0, 50),
       1000,
       1100,
       1200,
       {"t=1000 key down 0x41 0x00", "t=1020 key up 0x41 0x00", "t=1040 key down 0x41 0x00",
        "t=1060 key up 0x41 0x00", "t=1080 key down 0x41 0x00", "t=1100 key up 0x41 0x00"}},
      {"speed 0 never repeats",
       RapidKey(0, 0),
       1000,
       1200,
       1300,
       {"t=1000 key down 0x41 0x00", "t=1200 key up 0x41 0x00"}},
      {"a negative wait time, compared unsigned, never starts rapid fire",
       RapidKey(-1, 10),
       1000,
       1200,
       1300,
       {"t=1000 key down 0x41 0x00", "t=1200 key up 0x41 0x00"}},
      // A period below a tick: every tick is due and overrides the re-press.
      {"period below one tick",
       RapidKey(0, 100),
       1000,
       1200,
       1300,
       {"t=1000 key down 0x41 0x00", "t=1020 key up 0x41 0x00"}},
      // Let go on the tick right after a rapid-fire release: the output is already up.
      {"let go right after a rapid-fire release",
       RapidKey(0, 10),
       1000,
       1040,
       1100,
       {"t=1000 key down 0x41 0x00", "t=1020 key up 0x41 0x00"}},
      {"reversed: down while the pad button is up",
       reversed,
       100,
       160,
       200,
       {"t=0 key down 0x41 0x00", "t=100 key up 0x41 0x00", "t=160 key down 0x41 0x00"}},
      {"rapid double click repeats the double click",
       doubleClick,
       1000,
       1060,
       1100,
       {"t=1000 mouse left down 32767 32767", "t=1000 mouse left up 32767 32767",
        "t=1000 mouse left down 32767 32767", "t=1000 mouse left up 32767 32767",
        "t=1040 mouse left down 32767 32767", "t=1040 mouse left up 32767 32767",
        "t=1040 mouse left down 32767 32767", "t=1040 mouse left up 32767 32767"}},
      {"a function acts once per hold", scroll, 100, 300, 400, {"t=100 command copy"}},
  };
  // Every case gets its own mapper and sink, because the clock starts again at 0 and remembered
  // presses or repeat times from the case before would change the result.
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingSink caseSink;
    OutputActions caseActions{caseSink};
    caseActions.SetScreenSize(1024, 768);
    ButtonMapper caseMapper{caseActions};
    PadButtonArray caseButtons{};
    caseButtons[0] = c.button;
    Calls got;
    for (std::uint32_t t = 0; t <= c.end; t += 20) {
      // Times between ticks take effect at the next one. A release at 1250 is seen at 1260, and in
      // that case sends nothing, as rapid fire already let the key go at 1240.
      const bool held = t >= c.pressAt && t < c.releaseAt;
      caseMapper.MapButtons(t, held ? test::WithButtons({}, {0}) : DIJOYSTATE2{}, caseButtons,
                            false);
      for (const std::string& call : caseSink.Take())
        got.push_back("t=" + std::to_string(t) + " " + call);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(ButtonMapperTest, RapidFireTimesWrapModulo32Bits) {
  buttons[0] = RapidKey(0, 10);
  // Gives the mapper a tick with the button up before the press, at a time still well short of the
  // wrap.
  Tick(0xFFFFFC00u, {});
  // Pressed 20 ms before the counter wraps, held across the wrap.
  const std::uint32_t press = 0xFFFFFFECu;
  // The press is at 4294967276, so k = 1 lands on 0 and k = 8 on 140. Unsigned subtraction still
  // gives 20 ms between the first two ticks; comparing the times themselves would put the later
  // one first. The repeat at 0 is followed by the next at 120, the first tick more than 100 ms
  // later.
  for (std::uint32_t k = 0; k <= 8; ++k) Tick(press + 20 * k, {0});
  EXPECT_EQ(TakeLog(), (Calls{"t=4294967276 key down 0x41 0x00", "t=0 key up 0x41 0x00",
                              "t=20 key down 0x41 0x00", "t=120 key up 0x41 0x00",
                              "t=140 key down 0x41 0x00"}));
}

TEST_F(ButtonMapperTest, NothingPressedAtTheFirstTickSendsNothing) {
  for (auto& b : buttons) b = Key(0x41);
  Tick(0, {});
  EXPECT_TRUE(TakeLog().empty());
  // A fresh button already counts as released, which is why a first tick with nothing pressed has
  // no release to send.
  EXPECT_EQ(mapper.State(5).m_eLastSent, EDGE_RELEASE);
  EXPECT_EQ(mapper.State(5).m_dwLastRepeatTime, 0u);
}

TEST_F(ButtonMapperTest, LowerNumberedButtonsFirst) {
  buttons[2] = Key(0x43);
  buttons[7] = Key(0x48);
  buttons[31] = Key(0x5A);
  Tick(0, {});
  // Listed from high to low on purpose, to show that the order comes from the button numbers and
  // not from the caller.
  Tick(20, {31, 7, 2});
  Tick(40, {});
  EXPECT_EQ(TakeLog(),
            (Calls{"t=20 key down 0x43 0x00", "t=20 key down 0x48 0x00", "t=20 key down 0x5A 0x00",
                   "t=40 key up 0x43 0x00", "t=40 key up 0x48 0x00", "t=40 key up 0x5A 0x00"}));
}

TEST_F(ButtonMapperTest, ButtonsBeyond31AreIgnored) {
  // Every button has a key, so the silence comes from the button numbers and not from missing
  // assignments.
  for (auto& b : buttons) b = Key(0x41);
  Tick(0, {32, 127});
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ButtonMapperTest, ButtonNoneRecordsItsEvents) {
  Tick(0, {});
  Tick(20, {4});
  // Button 4 has its default assignment, which sends nothing. Its press and release are recorded
  // all the same, and the release sets the press time back to 0.
  EXPECT_EQ(mapper.State(4).m_eLastSent, EDGE_PRESS);
  EXPECT_EQ(mapper.State(4).m_dwPressTime, 20u);
  Tick(40, {});
  EXPECT_EQ(mapper.State(4).m_eLastSent, EDGE_RELEASE);
  EXPECT_EQ(mapper.State(4).m_dwPressTime, 0u);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ButtonMapperTest, ReleasedDuringSuspensionStaysDownUntilTheNextReleaseEdge) {
  buttons[0] = Key(0x41);
  Tick(0, {});
  Tick(20, {0});
  // The mapper sees the button go up here but may not send it, so the last event sent is still the
  // press. At 60 the button was already up on the tick before, so there is no edge left to act on.
  Tick(40, {}, /*suspended=*/true);
  Tick(60, {});
  Tick(80, {0});  // matches the last event sent: nothing
  Tick(100, {});
  EXPECT_EQ(TakeLog(), (Calls{"t=20 key down 0x41 0x00", "t=100 key up 0x41 0x00"}));
}

TEST_F(ButtonMapperTest, RapidFireHeldThroughASuspensionResumesWithAPress) {
  buttons[0] = RapidKey(0, 10);
  Tick(0, {});
  // Pressed during the suspension: tracked, not sent (a repeat was due at 1020).
  for (std::uint32_t t = 1000; t <= 1120; t += 20) Tick(t, {0}, true);
  // At 1140 a repeat is due again (a release, which matches the last event sent); at 1160
  // none is due, so the press goes out and the repeats follow.
  for (std::uint32_t t = 1140; t <= 1280; t += 20) Tick(t, {0});
  // The repeat at 1020 was counted though not sent, so the next is due at 1140, 120 ms later. From
  // there the usual rhythm holds: press at 1160, release at 1260 (120 ms after 1140), press at
  // 1280.
  EXPECT_EQ(TakeLog(), (Calls{"t=1160 key down 0x41 0x00", "t=1260 key up 0x41 0x00",
                              "t=1280 key down 0x41 0x00"}));
}

TEST_F(ButtonMapperTest, ReleaseAllLetsGoOfHeldOutputsInButtonOrder) {
  buttons[1] = Key(0x41);
  buttons[3].m_eButtonType = BUTTON_MOUSE;
  buttons[3].m_eMouseButton = MOUSE_RIGHT;
  buttons[5] = Key(0x42);
  Tick(0, {});
  Tick(20, {1, 3, 5});
  // Button 1 is reassigned while held: the key that went down is the one that goes up.
  buttons[1] = CPadButton{};
  mapper.ReleaseAll();
  EXPECT_EQ(TakeLog(), (Calls{"t=20 key down 0x41 0x00", "t=20 mouse right down 32767 32767",
                              "t=20 key down 0x42 0x00"}));
  // ReleaseAll is given no time and runs outside Tick, so its calls are read from the sink
  // directly, without a stamp.
  EXPECT_EQ(sink.Take(),
            (Calls{"key up 0x41 0x00", "mouse right up 32767 32767", "key up 0x42 0x00"}));
  // The last event must become a release, or the next real press would match the old one and be
  // dropped.
  for (int i : {1, 3, 5}) EXPECT_EQ(mapper.State(i).m_eLastSent, EDGE_RELEASE);

  // Still held on the pad: letting go sends nothing, the next press sends a press.
  Tick(40, {1, 3, 5});
  Tick(60, {});
  Tick(80, {5});
  EXPECT_EQ(TakeLog(), (Calls{"t=80 key down 0x42 0x00"}));
  mapper.ReleaseAll();
  // The second call finds nothing held, so the key goes up only once.
  mapper.ReleaseAll();
  EXPECT_EQ(sink.Take(), (Calls{"key up 0x42 0x00"}));
}

}  // namespace
}  // namespace quillaro
