// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The ticks left out at rest are invisible also when the user interface acts while the
// engine rests: random scripts of controller input, unplugging, suspend holders and
// settings edits give the same output, call for call and millisecond for millisecond,
// from a reference that ticks on every deadline of the 20 ms grid and from the engine's
// own thread, which leaves out what it may, run on a clock that the script moves. The
// clock starts shortly before it wraps, as it does after 49.7 days.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/engine_thread.h"
#include "engine_fakes.h"

namespace quillaro {
namespace {

// Every output call with the clock's time.
class TimedSink : public test::RecordingSink {
 public:
  explicit TimedSink(const Clock& clock) : clock_(clock) {}

  void MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) override {
    Stamp();
    RecordingSink::MouseButton(button, down, nx, ny);
  }
  void Key(std::uint8_t vk, std::uint8_t scan, bool down) override {
    Stamp();
    RecordingSink::Key(vk, scan, down);
  }
  CursorPos GetCursorPos() override {
    Stamp();
    calls.push_back("read");
    return RecordingSink::GetCursorPos();
  }
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) override {
    Stamp();
    RecordingSink::SetCursorPos(x, y, kind);
  }
  void Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) override {
    Stamp();
    RecordingSink::Wheel(distance, x, y);
  }
  void VScroll(bool pageDown, std::int32_t x, std::int32_t y) override {
    Stamp();
    RecordingSink::VScroll(pageDown, x, y);
  }
  void Command(WindowCommand command) override {
    Stamp();
    RecordingSink::Command(command);
  }
  void Flush() override {}

 private:
  void Stamp() { calls.push_back("t=" + std::to_string(clock_.Now())); }
  const Clock& clock_;
};

class TimedHost : public EngineHost {
 public:
  TimedHost(const Clock& clock, std::vector<std::string>& out) : clock_(clock), out_(out) {}
  void UpdateTrayIcon(bool connected) override {
    out_.push_back("t=" + std::to_string(clock_.Now()) + (connected ? " tray on" : " tray off"));
  }
  void ReportFatalError(FatalError) override { out_.push_back("fatal"); }

 private:
  const Clock& clock_;
  std::vector<std::string>& out_;
};

struct Event {
  std::uint64_t at;  // ms after the start
  enum class Kind { kState, kAttach, kDetach, kRaise, kLower, kStick, kButton } kind;
  DIJOYSTATE2 state{};
  CStickOption stick{};
  int button = 0;
  CPadButton record{};
};

// With `sparse`, no two events fall to one deadline of the grid: the reference, which sees
// only what is there at each deadline, then sees every change.
std::vector<Event> RandomScript(unsigned seed, int count, bool sparse = false) {
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int axes[] = {0, 0, 0, 3, -3, 195, 196, -196, 500, 501, -501, 1000, -1000};
  std::vector<Event> script;
  std::uint64_t at = 0;
  int suspends = 0;
  DIJOYSTATE2 state;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t before = at;
    at += static_cast<std::uint64_t>(pick(8) == 0 ? 500 + pick(5000) : pick(50));
    if (sparse && i > 0 && (at + 19) / 20 == (before + 19) / 20) {
      at = (before + 19) / 20 * 20 + 1 + static_cast<std::uint64_t>(pick(20));
    }
    Event e{at, Event::Kind::kState};
    switch (pick(16)) {
      case 0:
        e.kind = Event::Kind::kDetach;
        break;
      case 1:
        e.kind = Event::Kind::kAttach;
        break;
      case 2:
      case 3:
        // Mostly one holder at a time, now and then two.
        e.kind = suspends > 1 || (suspends == 1 && pick(4) != 0) ? Event::Kind::kLower
                                                                 : Event::Kind::kRaise;
        suspends += e.kind == Event::Kind::kRaise ? 1 : -1;
        break;
      case 4:
      case 5:
        e.kind = Event::Kind::kStick;
        e.stick.m_eMode = static_cast<EStickMode>(pick(4));
        e.stick.m_iARel_StillRegion = pick(3) == 0 ? 0 : 195;
        e.stick.m_iARel_Speed = pick(4) == 0 ? 0 : 1 + pick(3000);
        e.stick.m_iDRel_Speed = pick(4) == 0 ? 0 : 1 + pick(3000);
        e.stick.m_ptAAbs_TopLeftX = pick(4) == 0 ? 0 : -900;
        break;
      case 6:
      case 7:
        e.kind = Event::Kind::kButton;
        e.button = pick(6);
        e.record.m_eButtonType = static_cast<EButtonType>(pick(4));
        e.record.m_eMouseButton = static_cast<EMouseButton>(pick(4));
        e.record.m_eFunctionButton = static_cast<EFunctionButton>(pick(12));
        e.record.m_nKeyboardVKey = 0x41 + pick(26);
        e.record.m_bRF = pick(3) == 0;
        e.record.SetRFSpeed(pick(12));
        e.record.m_iRFWaitTime = pick(3) == 0 ? 0 : pick(400);
        e.record.m_bReverse = pick(6) == 0;
        break;
      default:
        if (pick(2) == 0) state.lX = axes[pick(13)];
        if (pick(2) == 0) state.lY = axes[pick(13)];
        if (pick(2) == 0) {
          state.rgbButtons = {};
          if (pick(2) == 0) state.rgbButtons[static_cast<std::size_t>(pick(8))] = 0x80;
        }
        e.state = state;
        break;
    }
    script.push_back(e);
  }
  return script;
}

struct Rig {
  explicit Rig(std::uint32_t start) : clock(start) {
    CPadButton left;
    left.m_eButtonType = BUTTON_MOUSE;
    settings.SetPadButton(0, left);
    CPadButton key;
    key.m_eButtonType = BUTTON_KEYBOARD;
    key.m_nKeyboardVKey = 0x41;
    key.m_bRF = true;
    key.SetRFSpeed(10);
    settings.SetPadButton(1, key);
    key.m_bRF = false;
    key.m_bReverse = true;
    settings.SetPadButton(2, key);
    controller.attached = true;
    engine.SetScreenSize(1024, 768);
    EXPECT_TRUE(engine.Start());
    engine.SetTimerId(1);
  }

  void Apply(const Event& e) {
    switch (e.kind) {
      case Event::Kind::kState:
        controller.state = e.state;
        break;
      case Event::Kind::kAttach:
        controller.attached = true;
        break;
      case Event::Kind::kDetach:
        controller.attached = false;
        break;
      case Event::Kind::kRaise:
        engine.RaiseSuspend();
        break;
      case Event::Kind::kLower:
        engine.LowerSuspend();
        break;
      case Event::Kind::kStick:
        settings.SetStickOption(e.stick);
        break;
      case Event::Kind::kButton:
        settings.SetPadButton(e.button, e.record);
        break;
    }
  }

  ManualClock clock;
  SettingsStore settings;
  test::FakeWait wait;  // notices arrivals and input: the thread rests
  test::FakeController controller{&wait};
  TimedSink sink{clock};
  std::vector<std::string> trays;
  TimedHost host{clock, trays};
  Engine engine{settings, controller, sink, clock, &host};
};

// The reference: a tick on every deadline of the 20 ms grid. Returns every output and
// tray change, then what Stop released.
std::vector<std::string> PlayEveryTick(const std::vector<Event>& script, std::uint32_t start,
                                       int& ticks) {
  Rig rig(start);
  const std::uint64_t end = script.back().at + 2000;
  std::size_t next = 0;  // the first event not yet applied
  ticks = 0;
  for (std::uint64_t t = 20; t <= end; t += Engine::kTickPeriodMs) {
    while (next < script.size() && script[next].at <= t) rig.Apply(script[next++]);
    rig.clock.Set(static_cast<std::uint32_t>(start + t));
    rig.engine.Tick(1);
    ++ticks;
  }
  rig.clock.Set(static_cast<std::uint32_t>(start + end / 20 * 20));
  rig.engine.SetTimerId(0);
  rig.engine.Stop();
  std::vector<std::string> out = rig.trays;
  out.insert(out.end(), rig.sink.calls.begin(), rig.sink.calls.end());
  return out;
}

// The engine's own thread on a clock that the script moves: each wait moves the clock on to
// its deadline, or to the first event that ends it (any but the input of a controller
// that is not there; none ends a wait for the deadline), applying the events on the way.
// At the end of the script the thread sleeps on the real waiter until it is stopped.
class ScriptTime final : public ThreadTime {
 public:
  ScriptTime(const std::vector<Event>& script, Rig& rig, std::uint32_t start)
      : script_(script), rig_(rig), start_(start), end_(script.back().at + 2000) {}

  void Wait(ControllerWait& waiter, ControllerWait::Until until,
            std::optional<std::uint32_t> deadline) override {
    if (!finished_) {
      ++waits_;
      const std::uint64_t now = rig_.clock.Now() - start_;
      const std::uint64_t target =
          deadline ? now + static_cast<std::uint32_t>(*deadline - rig_.clock.Now()) : end_ + 1;
      while (next_ < script_.size() && script_[next_].at <= std::min(target, end_)) {
        const Event& e = script_[next_++];
        rig_.clock.Set(static_cast<std::uint32_t>(start_ + e.at));
        rig_.Apply(e);
        if (!Ends(until, e)) continue;
        // What happens in the same millisecond is seen together.
        while (next_ < script_.size() && script_[next_].at == e.at) rig_.Apply(script_[next_++]);
        return;
      }
      if (target <= end_) {
        rig_.clock.Set(static_cast<std::uint32_t>(start_ + target));
        return;
      }
      std::lock_guard lock(mutex_);
      finished_ = true;
      done_.notify_all();
    }
    waiter.Wait(ControllerWait::Until::kDeadline, std::nullopt);
  }

  // Blocks until the script has been played to its end; the waits it took.
  int AwaitEnd() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_; });
    return waits_;
  }

 private:
  static bool Ends(ControllerWait::Until until, const Event& e) {
    switch (until) {
      case ControllerWait::Until::kDeadline:
        return false;
      case ControllerWait::Until::kArrival:
        return e.kind != Event::Kind::kState;
      case ControllerWait::Until::kInput:
      case ControllerWait::Until::kEdge:  // input, or a wake by the settings or the counter
        return true;
    }
    return true;
  }

  const std::vector<Event>& script_;
  Rig& rig_;
  const std::uint32_t start_;
  const std::uint64_t end_;
  std::size_t next_ = 0;
  int waits_ = 0;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
};

// The script on the engine's thread, which leaves out what it may.
std::vector<std::string> PlayOnThread(const std::vector<Event>& script, std::uint32_t start,
                                      int& waits) {
  Rig rig(start);
  ScriptTime time(script, rig, start);
  EngineThread thread(rig.engine, time);
  EXPECT_TRUE(thread.Start());
  waits = time.AwaitEnd();
  const std::uint64_t end = script.back().at + 2000;
  rig.clock.Set(static_cast<std::uint32_t>(start + end / 20 * 20));
  thread.Stop();
  std::vector<std::string> out = rig.trays;
  out.insert(out.end(), rig.sink.calls.begin(), rig.sink.calls.end());
  return out;
}

// One output with its time.
struct Timed {
  std::uint32_t at;
  std::string call;
};

// The outputs split as the engine sends them: the tray and what the grid sends (the
// stick's cursor moves and arrow keys) apart from the buttons' outputs, which the thread
// sends as soon as it reads their edges. Cursor reads are left out; the place of a click or
// a wheel turn too, since an edge read before the stick's tick lands where the cursor is.
struct Streams {
  std::vector<Timed> grid;
  std::vector<Timed> buttons;
};

Streams Split(const std::vector<std::string>& out) {
  Streams streams;
  std::uint32_t at = 0;
  for (const std::string& call : out) {
    if (call.starts_with("t=")) {
      const std::size_t space = call.find(' ');
      at = static_cast<std::uint32_t>(std::stoul(call.substr(2, space - 2)));
      if (space != std::string::npos) streams.grid.push_back({at, call.substr(space + 1)});
      continue;
    }
    if (call == "read") continue;
    const std::size_t vk = call.find(" 0x");
    const bool arrow = call.starts_with("key ") && vk != std::string::npos &&
                       call.compare(vk, 5, " 0x25") >= 0 && call.compare(vk, 5, " 0x28") <= 0;
    if (call.starts_with("cursor ") || arrow) {
      streams.grid.push_back({at, call});
    } else if (call.starts_with("mouse ") || call.starts_with("wheel ")) {
      const std::size_t cut = call.find(' ', call.find(' ', call.find(' ') + 1) + 1);
      streams.buttons.push_back({at, call.substr(0, cut)});
    } else {
      streams.buttons.push_back({at, call});
    }
  }
  return streams;
}

TEST(EngineScheduleTest, TicksLeftOutAtRestChangeNothingWhateverTheUserInterfaceDoes) {
  const std::uint32_t start = 0xFFFFFFFFu - 90000;  // wraps during the run
  int everyTickTicks = 0;
  int restingWaits = 0;
  int early = 0;
  int buttons = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<Event> script = RandomScript(seed, 600, /*sparse=*/true);
    int ticks = 0;
    const Streams reference = Split(PlayEveryTick(script, start, ticks));
    everyTickTicks += ticks;
    const Streams live = Split(PlayOnThread(script, start, ticks));
    restingWaits += ticks;

    // What the grid sends: the same, call for call and millisecond for millisecond.
    for (std::size_t i = 0; i < std::min(live.grid.size(), reference.grid.size()); ++i) {
      ASSERT_EQ(live.grid[i].call, reference.grid[i].call) << i;
      ASSERT_EQ(live.grid[i].at, reference.grid[i].at) << i << " " << live.grid[i].call;
    }
    ASSERT_EQ(live.grid.size(), reference.grid.size());
    // The buttons' outputs: the same sequence, each at most a period earlier.
    for (std::size_t i = 0; i < std::min(live.buttons.size(), reference.buttons.size()); ++i) {
      ASSERT_EQ(live.buttons[i].call, reference.buttons[i].call) << i;
      const std::uint32_t shift = reference.buttons[i].at - live.buttons[i].at;
      ASSERT_LT(shift, Engine::kTickPeriodMs) << i << " " << live.buttons[i].call;
      if (shift > 0) ++early;
    }
    ASSERT_EQ(live.buttons.size(), reference.buttons.size());
    buttons += static_cast<int>(reference.buttons.size());
  }
  // The rests were real: most ticks were left out (a wait comes before every tick), and
  // many edges (the repeats of rapid fire stay on the grid) were sent before their tick.
  EXPECT_LT(restingWaits, everyTickTicks / 2);
  EXPECT_GT(buttons, 500);
  EXPECT_GT(early, 100);
}

}  // namespace
}  // namespace quillaro
