// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine_thread.h"
#include "engine_fakes.h"

namespace quillaro {
namespace {

using Calls = std::vector<std::string>;
using test::Stick;
using test::WithButtons;

constexpr std::uint32_t kTimer = 7;

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine.SetScreenSize(1024, 768);
    CStickOption still;  // digital, 825 px/s: elapsed times show up as pixels
    settings.SetStickOption(still);
  }

  void StartRunning() {
    ASSERT_TRUE(engine.Start());
    engine.SetTimerId(kTimer);
  }

  void TickAt(std::uint32_t t, std::uint32_t timerId = kTimer) {
    clock.Set(t);
    engine.Tick(timerId);
  }

  void SetButton(int index, EButtonType type, std::int32_t value = 0) {
    CPadButton b;
    b.m_eButtonType = type;
    b.m_eMouseButton = static_cast<EMouseButton>(value);
    b.m_nKeyboardVKey = value;
    settings.SetPadButton(index, b);
  }

  SettingsStore settings;
  test::FakeController controller;
  test::RecordingSink sink;
  ManualClock clock;
  test::RecordingHost host;
  Engine engine{settings, controller, sink, clock, &host};
};

TEST_F(EngineTest, StartInitialisesTheBackendThenTheTimer) {
  StartRunning();
  EXPECT_EQ(controller.inits, 1);
  EXPECT_EQ(controller.opens, 0);  // the first tick looks for a controller
  EXPECT_EQ(engine.TimerPeriod(), 1u);
  EXPECT_TRUE(host.fatals.empty());
  engine.Stop();
  EXPECT_EQ(controller.frees, 1);
}

TEST_F(EngineTest, StartFailuresAreReportedOnce) {
  controller.initOk = false;
  EXPECT_FALSE(engine.Start());
  EXPECT_EQ(host.fatals, (std::vector<FatalError>{FatalError::kControllerSystemInit}));
  EXPECT_TRUE(engine.Failed());
  engine.Stop();
  EXPECT_EQ(controller.frees, 0);  // nothing was prepared

  test::FakeController ok;
  test::RecordingHost host2;
  Engine noTimer{settings, ok, sink, clock, &host2};
  noTimer.SetTimerCaps(std::nullopt);
  EXPECT_FALSE(noTimer.Start());
  EXPECT_EQ(host2.fatals, (std::vector<FatalError>{FatalError::kTimerInit}));
  noTimer.Stop();
  noTimer.Stop();
  EXPECT_EQ(ok.frees, 1);
}

TEST(ChooseTimerPeriodTest, FinestPeriodButNotFinerThanOneMillisecond) {
  struct Case {
    std::uint32_t min, max, expected;
  };
  for (const Case& c : {Case{0, 1000000, 1}, Case{1, 1000000, 1}, Case{5, 3, 3}, Case{2, 10, 2},
                        Case{4, 4, 4}, Case{0, 0, 0}}) {
    EXPECT_EQ(ChooseTimerPeriod(c.min, c.max), c.expected) << c.min << " " << c.max;
  }
  SettingsStore settings;
  test::FakeController controller;
  test::RecordingSink sink;
  ManualClock clock;
  Engine engine{settings, controller, sink, clock, nullptr};
  engine.SetTimerCaps(TimerCaps{5, 3});
  ASSERT_TRUE(engine.Start());
  EXPECT_EQ(engine.TimerPeriod(), 3u);
  engine.Stop();
}

// The platform's timer resolution as the engine uses it, each call with the controller's
// counters at that moment, so that the order against the backend shows.
class RecordingResolution final : public TimerResolution {
 public:
  RecordingResolution(const test::FakeController& controller, std::optional<TimerCaps> caps)
      : controller_(controller), caps_(caps) {}
  std::optional<TimerCaps> GetDevCaps() override {
    Add("caps");
    return caps_;
  }
  void BeginPeriod(std::uint32_t period) override { Add("begin " + std::to_string(period)); }
  void EndPeriod(std::uint32_t period) override { Add("end " + std::to_string(period)); }
  Calls log;

 private:
  void Add(const std::string& call) {
    log.push_back(call + " after init " + std::to_string(controller_.inits) + " close " +
                  std::to_string(controller_.closes) + " free " +
                  std::to_string(controller_.frees));
  }
  const test::FakeController& controller_;
  std::optional<TimerCaps> caps_;
};

TEST_F(EngineTest, ThePlatformResolutionIsBegunAfterTheBackendAndEndedBeforeTheController) {
  RecordingResolution resolution(controller, TimerCaps{5, 30});
  engine.SetTimerResolution(&resolution);
  StartRunning();
  EXPECT_EQ(engine.TimerPeriod(), 5u);
  TickAt(20);  // opens the controller
  engine.Stop();
  engine.Stop();  // a second stop ends nothing more
  EXPECT_EQ(resolution.log,
            (Calls{"caps after init 1 close 0 free 0", "begin 5 after init 1 close 0 free 0",
                   "end 5 after init 1 close 0 free 0"}));
  EXPECT_EQ(controller.closes, 1);
  EXPECT_EQ(controller.frees, 1);
}

TEST_F(EngineTest, AResolutionIsOnlyEndedWhenItWasBegun) {
  // No usable timer: the timer error, nothing begun, nothing ended.
  RecordingResolution none(controller, std::nullopt);
  engine.SetTimerResolution(&none);
  EXPECT_FALSE(engine.Start());
  EXPECT_EQ(host.fatals, (std::vector<FatalError>{FatalError::kTimerInit}));
  engine.Stop();
  EXPECT_EQ(none.log, (Calls{"caps after init 1 close 0 free 0"}));

  // The controller backend failed first: the timer is not even asked.
  test::FakeController broken;
  broken.initOk = false;
  RecordingResolution unused(broken, TimerCaps{1, 1000});
  Engine failing{settings, broken, sink, clock, &host};
  failing.SetTimerResolution(&unused);
  EXPECT_FALSE(failing.Start());
  failing.Stop();
  EXPECT_TRUE(unused.log.empty());
}

TEST_F(EngineTest, StopWithoutStartIsHarmless) {
  engine.Stop();
  engine.Stop();
  EXPECT_EQ(controller.closes + controller.frees, 0);
  EXPECT_TRUE(sink.Take().empty());
}

TEST_F(EngineTest, TheOpeningTickNeitherReadsNorProcesses) {
  StartRunning();
  controller.state = Stick(1000, 0);
  TickAt(0);
  EXPECT_EQ(controller.opens, 1);
  EXPECT_EQ(controller.reads, 0);
  EXPECT_TRUE(host.trays.empty());  // no controller before, none told
  EXPECT_TRUE(engine.HasController());
  EXPECT_TRUE(sink.Take().empty());
  EXPECT_EQ(sink.flushes, 0);

  TickAt(20);
  EXPECT_EQ(host.trays, (std::vector<bool>{true}));
  EXPECT_EQ(controller.reads, 1);
  EXPECT_EQ(sink.Take(), (Calls{"cursor 528 384"}));  // 20 ms at 825 px/s
  EXPECT_EQ(sink.flushes, 1);
  EXPECT_EQ(engine.LatestState(), Stick(1000, 0));
  TickAt(40);
  EXPECT_EQ(host.trays.size(), 1u);  // once per change
}

TEST_F(EngineTest, AStaleTimerIdentifierOnlyRecordsTheTime) {
  ASSERT_TRUE(engine.Start());
  controller.state = Stick(1000, 0);
  TickAt(0);  // before the identifier is stored
  engine.SetTimerId(kTimer);
  TickAt(20);  // opens
  TickAt(40);  // processes 40 ms
  TickAt(1000, kTimer + 1);
  TickAt(1020);  // 20 ms since the stale tick recorded its time
  EXPECT_EQ(controller.opens, 1);
  EXPECT_EQ(controller.reads, 2);
  EXPECT_EQ(sink.Take(), (Calls{"cursor 545 384", "cursor 561 384"}));
}

TEST_F(EngineTest, ControllerFoundAfterAMinutePassesTheWholeStretch) {
  StartRunning();
  controller.attached = false;
  controller.state = Stick(1000, 0);
  sink.width = 100000;
  sink.cursor = {0, 0};
  for (std::uint32_t t = 0; t < 60000; t += 20) TickAt(t);
  EXPECT_EQ(controller.opens, 3000);  // looked for on every tick
  EXPECT_TRUE(host.trays.empty());
  controller.attached = true;
  TickAt(60000);
  TickAt(60020);
  // 825 px/s over the 60 020 ms since the first tick.
  EXPECT_EQ(sink.Take(), (Calls{"cursor 49516 0"}));
}

TEST_F(EngineTest, AFailedReadClosesAndTheNextTickLooksAgain) {
  StartRunning();
  controller.state = Stick(1000, 0);
  TickAt(0);
  TickAt(20);
  const std::uint32_t firstId = engine.DeviceId();
  EXPECT_NE(firstId, 0u);
  controller.failReads = true;
  TickAt(40);
  EXPECT_FALSE(engine.HasController());
  EXPECT_EQ(engine.DeviceId(), 0u);
  EXPECT_EQ(controller.closes, 1);
  controller.failReads = false;
  TickAt(60);  // tray turns to disconnected, and a controller is opened in the same tick
  EXPECT_EQ(host.trays, (std::vector<bool>{true, false}));
  EXPECT_EQ(controller.opens, 2);
  EXPECT_NE(engine.DeviceId(), firstId);
  TickAt(80);
  EXPECT_EQ(host.trays, (std::vector<bool>{true, false, true}));
  // Neither the failed read nor the opening tick advanced the elapsed time: 60 ms.
  EXPECT_EQ(sink.Take(), (Calls{"cursor 528 384", "cursor 578 384"}));
}

TEST_F(EngineTest, AFatalControllerErrorStopsTheTicks) {
  StartRunning();
  controller.openFails = true;
  TickAt(0);
  TickAt(20);
  EXPECT_EQ(host.fatals, (std::vector<FatalError>{FatalError::kControllerInit}));
  EXPECT_TRUE(engine.Failed());
  EXPECT_EQ(controller.opens, 1);
}

TEST_F(EngineTest, SuspendIsACountAndReadingGoesOn) {
  StartRunning();
  SetButton(0, BUTTON_KEYBOARD, 0x41);
  TickAt(0);
  TickAt(20);
  SuspendHold page(engine);
  SuspendHold dialog(engine);
  EXPECT_EQ(engine.SuspendCount(), 2);
  controller.state = WithButtons(Stick(1000, 0), {0});
  TickAt(40);
  EXPECT_EQ(engine.LatestState(), controller.state);  // still read while silenced
  page.Release();
  page.Release();  // a hold counts once
  TickAt(60);
  EXPECT_TRUE(sink.Take().empty());
  dialog.Release();
  EXPECT_EQ(engine.SuspendCount(), 0);
  TickAt(80);
  controller.state = Stick(0, 0);
  TickAt(100);
  // The press edge came while silenced and was never sent, so its release matches the
  // last event sent and is not sent either.
  EXPECT_EQ(sink.Take(), (Calls{"cursor 528 384"}));
}

TEST_F(EngineTest, TheStickMovesBeforeTheButtonsClick) {
  StartRunning();
  SetButton(3, BUTTON_MOUSE, MOUSE_LEFT);
  sink.cursor = {0, 0};
  TickAt(0);
  controller.state = WithButtons(Stick(0, 1000), {3});
  TickAt(20);
  EXPECT_EQ(sink.Take(), (Calls{"cursor 0 16", "mouse left down 0 1365"}));
}

TEST_F(EngineTest, ASettingsChangeIsSeenByTheNextTick) {
  StartRunning();
  TickAt(0);
  controller.state = WithButtons({}, {1});
  TickAt(20);
  SetButton(1, BUTTON_KEYBOARD, 0x42);
  controller.state = {};
  TickAt(40);  // a release with nothing down: nothing
  controller.state = WithButtons({}, {1});
  TickAt(60);
  EXPECT_EQ(sink.Take(), (Calls{"key down 0x42 0x00"}));
}

TEST_F(EngineTest, CapabilitiesFollowTheOpenController) {
  controller.caps.dwPOVs = 1;
  controller.caps.hasAxis[AXIS_X] = true;
  StartRunning();
  EXPECT_EQ(engine.Caps(), ControllerCaps{});
  TickAt(0);
  EXPECT_EQ(engine.Caps(), controller.caps);
  controller.failReads = true;
  TickAt(20);
  EXPECT_EQ(engine.Caps(), ControllerCaps{});
}

// What is down when input stops goes up: pad buttons in order, then the arrow keys.
class HeldOutputsTest : public EngineTest {
 protected:
  void HoldEverything() {
    CStickOption keyboard;
    keyboard.m_eMode = STICK_KEYBOARD;
    settings.SetStickOption(keyboard);
    SetButton(2, BUTTON_KEYBOARD, 0x41);
    SetButton(5, BUTTON_MOUSE, MOUSE_RIGHT);
    SetButton(9, BUTTON_FUNCTION);
    StartRunning();
    TickAt(0);
    controller.state = WithButtons(Stick(1000, -1000), {2, 5, 9});
    TickAt(20);
    EXPECT_EQ(sink.Take(), (Calls{"key down 0x26 0x48", "key down 0x27 0x4D", "key down 0x41 0x00",
                                  "mouse right down 32767 32767", "command cut"}));
    // Reassigned while held: the release must still be the key that went down.
    SetButton(2, BUTTON_MOUSE, MOUSE_LEFT);
  }

  const Calls kReleases{"key up 0x41 0x00", "mouse right up 32767 32767", "key up 0x26 0x48",
                        "key up 0x27 0x4D"};
};

TEST_F(HeldOutputsTest, StopReleasesThemEvenWhileSuspended) {
  HoldEverything();
  SuspendHold hold(engine);
  engine.Stop();
  EXPECT_EQ(sink.Take(), kReleases);
  EXPECT_EQ(controller.closes, 1);
  EXPECT_EQ(controller.frees, 1);
  EXPECT_FALSE(engine.HasController());
  engine.Stop();
  EXPECT_TRUE(sink.Take().empty());
}

TEST_F(HeldOutputsTest, ALostControllerReleasesThemAndTheyStayUp) {
  HoldEverything();
  controller.failReads = true;
  TickAt(40);
  EXPECT_EQ(sink.Take(), kReleases);
  EXPECT_EQ(controller.closes, 1);
  // Back again with the same buttons held: no edge, nothing goes down again until the
  // buttons are pressed anew; the stick is still held, so the arrows come back.
  controller.failReads = false;
  TickAt(60);
  TickAt(80);
  EXPECT_EQ(sink.Take(), (Calls{"key down 0x26 0x48", "key down 0x27 0x4D"}));
  controller.state = Stick(0, 0);
  TickAt(100);
  controller.state = WithButtons({}, {2});
  TickAt(120);
  EXPECT_EQ(sink.Take(),
            (Calls{"key up 0x26 0x48", "key up 0x27 0x4D", "mouse left down 32767 32767"}));
}

}  // namespace
}  // namespace quillaro

namespace quillaro {
namespace {

// Edges read between ticks, against the same inputs read by the ticks alone: a table of
// presses and releases at moments between the deadlines of the grid.
TEST_F(EngineTest, EdgesReadBetweenTicksAreTheTicksOwnSentEarlier) {
  struct Change {
    std::uint32_t at;  // between the ticks at 20 ms steps
    bool down;
  };
  struct Case {
    const char* name;
    bool rapid;
    std::vector<Change> changes;
    Calls between;  // what the reads between the ticks send, in order
    bool sameAsTicks;
  };
  const Case cases[] = {
      {"a press and its release",
       false,
       {{47, true}, {113, false}},
       {"key down 0x41 0x00", "key up 0x41 0x00"},
       true},
      // Rapid fire's first press and the letting go go at once (the key is down then); the
      // repeats come on the ticks, counted from the deadline that would have read the press,
      // so they are the ticks' own.
      {"rapid fire",
       true,
       {{47, true}, {513, false}},
       {"key down 0x41 0x00", "key up 0x41 0x00"},
       true},
      // A tap between two deadlines: the ticks never see it, the reads send it.
      {"a tap shorter than a period",
       false,
       {{61, true}, {67, false}},
       {"key down 0x41 0x00", "key up 0x41 0x00"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = [&](bool readEdges) {
      SettingsStore store;
      CPadButton key;
      key.m_eButtonType = BUTTON_KEYBOARD;
      key.m_nKeyboardVKey = 0x41;
      key.m_bRF = c.rapid;
      key.SetRFSpeed(10);
      store.SetPadButton(0, key);
      test::FakeController pad;
      test::RecordingSink out;
      ManualClock time;
      Engine e{store, pad, out, time, nullptr};
      e.SetScreenSize(1024, 768);
      EXPECT_TRUE(e.Start());
      e.SetTimerId(kTimer);
      Calls between;
      std::size_t next = 0;
      for (std::uint32_t t = 20; t <= 700; t += 20) {
        for (; next < c.changes.size() && c.changes[next].at <= t; ++next) {
          pad.state = c.changes[next].down ? WithButtons({}, {0}) : DIJOYSTATE2{};
          if (!readEdges) continue;
          time.Set(c.changes[next].at);
          const std::size_t before = out.calls.size();
          e.ReadEdges(kTimer, (c.changes[next].at + 19) / 20 * 20);
          between.insert(between.end(), out.calls.begin() + static_cast<long>(before),
                         out.calls.end());
        }
        time.Set(t);
        e.Tick(kTimer);
      }
      e.Stop();
      return std::make_pair(out.Take(), between);
    };
    const auto [ticksOnly, none] = run(false);
    const auto [withEdges, between] = run(true);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(between, c.between);
    if (c.rapid) {
      EXPECT_GT(ticksOnly.size(), 6u);  // the repeats are there
    }
    if (c.sameAsTicks) {
      EXPECT_EQ(withEdges, ticksOnly);
    } else {
      EXPECT_TRUE(ticksOnly.empty());
      EXPECT_EQ(withEdges, c.between);
    }
  }
}

}  // namespace
}  // namespace quillaro
