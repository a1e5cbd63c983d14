// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine on the multimedia timer: the order of the timer calls against the engine's
// start and stop on a timer of the test's own, and the system's timer under Wine: ticks on
// the timer's own thread, and a stop that a tick waiting for the stopping thread cannot
// hold up.
#include "platform/mmtimer/mm_timer_driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/engine_fakes.h"
#include "engine/engine_thread.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

using Calls = std::vector<std::string>;

class FakeTimer final : public PeriodicTimerApi {
 public:
  explicit FakeTimer(Calls& log) : log_(log) {}
  std::optional<TimerCaps> GetDevCaps() override {
    log_.push_back("timeGetDevCaps");
    return caps;
  }
  void BeginPeriod(std::uint32_t period) override {
    log_.push_back("timeBeginPeriod " + std::to_string(period));
  }
  void EndPeriod(std::uint32_t period) override {
    log_.push_back("timeEndPeriod " + std::to_string(period));
  }
  // Identifiers count up from `id`; 0 stays 0 (the timer refuses).
  // May come from the driver's rest thread: AwaitEvents is how the test waits for it.
  std::uint32_t SetEvent(std::uint32_t delay, std::uint32_t resolution, TimerTarget& target,
                         bool periodic) override {
    std::uint32_t given = 0;
    {
      std::lock_guard lock(mutex_);
      log_.push_back("timeSetEvent " + std::to_string(delay) + " " + std::to_string(resolution) +
                     (periodic ? " periodic" : " once"));
      target_ = &target;
      given = id;
      if (id != 0) ++id;
      ++events_;
    }
    eventSet_.notify_all();
    if (fireWhileStarting) target.OnTimer(given);
    return given;
  }
  // Whether `count` events have been set, within ten seconds.
  bool AwaitEvents(int count) {
    std::unique_lock lock(mutex_);
    return eventSet_.wait_for(lock, std::chrono::seconds(10), [&] { return events_ >= count; });
  }
  void KillEvent(std::uint32_t timerId) override {
    log_.push_back("timeKillEvent " + std::to_string(timerId));
  }
  // One callback of the event, as the timer's thread would make it.
  void Fire(std::uint32_t timerId) { target_->OnTimer(timerId); }

  std::optional<TimerCaps> caps{TimerCaps{1, 1000000}};
  std::uint32_t id = 42;
  bool fireWhileStarting = false;

 private:
  Calls& log_;
  TimerTarget* target_ = nullptr;
  std::mutex mutex_;
  std::condition_variable eventSet_;
  int events_ = 0;
};

class LoggingController final : public ControllerSource {
 public:
  explicit LoggingController(Calls& log, ControllerWait* waiter = nullptr)
      : log_(log), waiter_(waiter) {}
  bool Init() override {
    log_.push_back("init");
    return initOk;
  }
  OpenResult Open() override {
    log_.push_back(attached ? "open" : "open: none");
    open_ = attached;
    return attached ? OpenResult::kOpened : OpenResult::kNoController;
  }
  bool IsOpen() const override { return open_; }
  bool Read(DIJOYSTATE2& out) override {
    log_.push_back("read");
    out = state;
    return true;
  }
  void Close() override {
    log_.push_back("close");
    open_ = false;
  }
  ControllerCaps Caps() const override { return {}; }
  void Free() override { log_.push_back("free"); }
  ControllerWait* Waiter() override { return waiter_; }

  bool initOk = true;
  bool attached = true;
  DIJOYSTATE2 state;

 private:
  Calls& log_;
  ControllerWait* waiter_;
  bool open_ = false;
};

// Keys go into the shared log too, so that the releases at stop show in their place.
class LoggingSink final : public test::RecordingSink {
 public:
  explicit LoggingSink(Calls& log) : log_(log) {}
  void Key(std::uint8_t vk, std::uint8_t scan, bool down) override {
    log_.push_back(std::string(down ? "key down " : "key up ") + std::to_string(vk) + " " +
                   std::to_string(scan));
  }

 private:
  Calls& log_;
};

// Button 0 presses A (virtual key 0x41, scan code 0x1E).
void AssignKeyA(SettingsStore& settings) {
  CPadButton key;
  key.m_eButtonType = BUTTON_KEYBOARD;
  key.m_nKeyboardVKey = 0x41;
  key.m_nKeyboardLParam = 0x001E0001;
  settings.SetPadButton(0, key);
}

class FakeTimerTest : public ::testing::Test {
 protected:
  FakeTimerTest() { engine.SetScreenSize(1024, 768); }
  Calls Take() {
    Calls out;
    out.swap(log);
    return out;
  }

  Calls log;
  SettingsStore settings;
  // Before the engine watches the settings: a wake from then would end the first wait of
  // the driver's rest thread at once.
  const bool keyAssigned_ = (AssignKeyA(settings), true);
  test::FakeWait wait;
  // Tells of no input: with a controller the ticks never rest here.
  const bool noInputNotices_ = (wait.notifiesInput = false, true);
  LoggingController controller{log, &wait};
  LoggingSink sink{log};
  ManualClock clock;
  test::RecordingHost host;
  Engine engine{settings, controller, sink, clock, &host};
  FakeTimer timer{log};
  MultimediaTimerDriver driver{engine, timer};
};

TEST_F(FakeTimerTest, StartsAndStopsInTheEnginesOrder) {
  ASSERT_TRUE(driver.Start());
  EXPECT_TRUE(driver.Running());
  EXPECT_EQ(driver.TimerId(), 42u);
  EXPECT_EQ(Take(),
            (Calls{"init", "timeGetDevCaps", "timeBeginPeriod 1", "timeSetEvent 20 1 periodic"}));

  timer.Fire(42);  // opens
  controller.state = test::WithButtons({}, {0});
  timer.Fire(42);  // reads: the key goes down
  EXPECT_EQ(Take(), (Calls{"open", "read", "key down 65 30"}));

  driver.Stop();
  EXPECT_FALSE(driver.Running());
  EXPECT_EQ(Take(),
            (Calls{"timeKillEvent 42", "timeEndPeriod 1", "key up 65 30", "close", "free"}));
  EXPECT_EQ(engine.TimerId(), 0u);

  timer.Fire(42);  // a callback that was already under way reaches nothing
  driver.Stop();   // a second stop ends and frees nothing more
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(host.fatals.empty());
}

TEST_F(FakeTimerTest, TheSystemResolutionIsTheFinestTheTimerOffersButNotBelowOne) {
  struct Case {
    TimerCaps caps;
    const char* period;
  };
  for (const Case& c : {Case{{0, 1000000}, "1"}, Case{{5, 3}, "3"}, Case{{2, 10}, "2"}}) {
    timer.caps = c.caps;
    ASSERT_TRUE(driver.Start());
    driver.Stop();
    const Calls calls = Take();
    EXPECT_EQ(calls[2], std::string("timeBeginPeriod ") + c.period);
    EXPECT_EQ(calls[5], std::string("timeEndPeriod ") + c.period);
  }
}

TEST_F(FakeTimerTest, StartFailuresAreFatalAndLeaveNothingRunning) {
  controller.initOk = false;
  EXPECT_FALSE(driver.Start());
  EXPECT_EQ(Take(), (Calls{"init"}));  // no timer is asked
  EXPECT_EQ(host.fatals, (std::vector<FatalError>{FatalError::kControllerSystemInit}));
  driver.Stop();
  EXPECT_TRUE(Take().empty());

  LoggingController ok(log);
  test::RecordingHost noTimerHost;
  Engine noTimer{settings, ok, sink, clock, &noTimerHost};
  MultimediaTimerDriver noTimerDriver{noTimer, timer};
  timer.caps = std::nullopt;
  EXPECT_FALSE(noTimerDriver.Start());
  EXPECT_EQ(noTimerHost.fatals, (std::vector<FatalError>{FatalError::kTimerInit}));
  noTimerDriver.Stop();
  EXPECT_EQ(Take(), (Calls{"init", "timeGetDevCaps", "free"}));
}

TEST_F(FakeTimerTest, AnEventTheTimerRefusesIsTheTimerErrorAndUndoesTheStart) {
  timer.id = 0;
  EXPECT_FALSE(driver.Start());
  EXPECT_FALSE(driver.Running());
  EXPECT_EQ(host.fatals, (std::vector<FatalError>{FatalError::kTimerInit}));
  EXPECT_EQ(Take(), (Calls{"init", "timeGetDevCaps", "timeBeginPeriod 1",
                           "timeSetEvent 20 1 periodic", "timeEndPeriod 1", "free"}));
}

TEST_F(FakeTimerTest, ACallbackOfAnotherTimerOrBeforeTheIdentifierIsStoredOnlyRecordsTheTime) {
  timer.fireWhileStarting = true;  // the first callback beats the stored identifier
  clock.Set(1000);
  ASSERT_TRUE(driver.Start());
  timer.Fire(41);  // not this timer
  EXPECT_EQ(Take(),
            (Calls{"init", "timeGetDevCaps", "timeBeginPeriod 1", "timeSetEvent 20 1 periodic"}));
  clock.Set(1020);
  timer.Fire(42);
  EXPECT_EQ(Take(), (Calls{"open"}));
  driver.Stop();
}

TEST_F(FakeTimerTest, WithoutAControllerTheTicksGiveWayToALookEveryTwoSeconds) {
  using Until = ControllerWait::Until;
  controller.attached = false;
  ASSERT_TRUE(driver.Start());
  Take();
  // No controller, and the tray says so: nothing to do but look again, and no timer event
  // waits for that (the driver's rest thread does).
  timer.Fire(42);
  EXPECT_EQ(Take(), (Calls{"open: none", "timeKillEvent 42"}));
  EXPECT_TRUE(driver.Looking());
  EXPECT_EQ(driver.TimerId(), 0u);
  const auto look = wait.WaitUntilWaitingFor(Until::kArrival);
  ASSERT_TRUE(look && look->deadline);
  EXPECT_GT(*look->deadline - look->begun, std::chrono::milliseconds(kArrivalPollMs - 100));
  EXPECT_LE(*look->deadline - look->begun, std::chrono::milliseconds(kArrivalPollMs));
  // The look (here a notice ends the wait as its end would): the ticks come back for it.
  wait.Notice();
  ASSERT_TRUE(timer.AwaitEvents(2));
  EXPECT_EQ(Take(), (Calls{"timeSetEvent 20 1 periodic"}));
  EXPECT_FALSE(driver.Looking());
  timer.Fire(43);
  EXPECT_EQ(Take(), (Calls{"open: none", "timeKillEvent 43"}));

  // A device change brings the ticks back at once; without a controller they give way again.
  ASSERT_TRUE(wait.WaitUntilWaitingFor(Until::kArrival, 1));
  driver.DeviceChanged();
  EXPECT_EQ(Take(), (Calls{"timeSetEvent 20 1 periodic"}));
  EXPECT_FALSE(driver.Looking());
  timer.Fire(44);
  EXPECT_EQ(Take(), (Calls{"open: none", "timeKillEvent 44"}));

  // A look that finds one: the ticks stay, the next turns the tray icon and reads.
  ASSERT_TRUE(wait.WaitUntilWaitingFor(Until::kArrival, 2));
  controller.attached = true;
  wait.Notice();
  ASSERT_TRUE(timer.AwaitEvents(4));
  EXPECT_EQ(Take(), (Calls{"timeSetEvent 20 1 periodic"}));
  timer.Fire(45);
  EXPECT_EQ(Take(), (Calls{"open"}));
  timer.Fire(45);
  EXPECT_EQ(Take(), (Calls{"read"}));
  EXPECT_EQ(host.trays, (std::vector<bool>{true}));
  driver.DeviceChanged();  // with a controller open: nothing
  EXPECT_TRUE(Take().empty());

  driver.Stop();
  EXPECT_EQ(Take(), (Calls{"timeKillEvent 45", "timeEndPeriod 1", "close", "free"}));
}

TEST_F(FakeTimerTest, AStopWhileLookingEndsTheLook) {
  controller.attached = false;
  ASSERT_TRUE(driver.Start());
  timer.Fire(42);
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kArrival));
  Take();
  driver.Stop();  // at once, not after the look's two seconds
  EXPECT_EQ(Take(), (Calls{"timeEndPeriod 1", "free"}));
  driver.DeviceChanged();  // stopped: nothing
  EXPECT_TRUE(Take().empty());
}

// ---------------------------------------------------------------------------------------
// At rest, with a controller that notifies its input.

// The driven engine beside a reference engine that ticks every 20 ms of the same clock
// times and reads the same states: their outputs must be the same.
class RestTest : public ::testing::Test {
 protected:
  RestTest() {
    engine.SetScreenSize(1024, 768);
    reference.SetScreenSize(1024, 768);
  }
  void Begin() {
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(reference.Start());
    reference.SetTimerId(7);
    log.clear();
  }
  // The reference's ticks up to `ms`, each reading `state`.
  void ReferenceUntil(std::uint32_t ms, const DIJOYSTATE2& state) {
    refController.state = state;
    while (refTime_ + 20 <= ms) {
      refTime_ += 20;
      refClock.Set(refTime_);
      reference.Tick(7);
    }
  }
  // A tick of the driven engine's event `id` at `ms`, reading `state`.
  void Fire(std::uint32_t id, std::uint32_t ms, const DIJOYSTATE2& state) {
    ReferenceUntil(ms, state);
    controller.state = state;
    clock.Set(ms);
    timer.Fire(id);
  }
  // Input arrives at `ms`, while resting: the rest thread asks for the waking tick, reads
  // the buttons' edges unless that tick is due now, and waits again.
  void Input(std::uint32_t ms, const DIJOYSTATE2& state, int events) {
    ReferenceUntil(ms, refController.state);
    controller.state = state;
    refController.state = state;
    clock.Set(ms);
    const std::size_t waits = wait.Records().size();
    wait.Notice();
    ASSERT_TRUE(timer.AwaitEvents(events));
    ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, waits));
  }
  Calls Take() {
    Calls out;
    out.swap(log);
    return out;
  }

  Calls log;
  Calls refLog;
  SettingsStore settings;
  // Before the engines watch the settings: a wake from then would end the first rest at
  // once, with a tick on the next deadline, and the tests set that moment themselves.
  const bool keyAssigned_ = (AssignKeyA(settings), true);
  test::FakeWait wait;
  LoggingController controller{log, &wait};
  test::RecordingSink sink;
  ManualClock clock;
  test::RecordingHost host;
  Engine engine{settings, controller, sink, clock, &host};
  FakeTimer timer{log};
  MultimediaTimerDriver driver{engine, timer};

  LoggingController refController{refLog};
  test::RecordingSink refSink;
  ManualClock refClock;
  test::RecordingHost refHost;
  Engine reference{settings, refController, refSink, refClock, &refHost};

 private:
  std::uint32_t refTime_ = 0;
};

TEST_F(RestTest, AtRestTheEventEndsAndInputIsTickedOnTheGridAsEveryTickWouldHaveIt) {
  Begin();
  const DIJOYSTATE2 still;
  const DIJOYSTATE2 pushed = test::WithButtons(test::Stick(1000, 0), {0});
  Fire(42, 20, still);  // opens
  Fire(42, 40, still);  // reads: nothing to do, and the controller says when there is
  EXPECT_EQ(Take(), (Calls{"open", "read", "timeKillEvent 42"}));
  EXPECT_TRUE(driver.Resting());
  EXPECT_EQ(driver.TimerId(), 0u);

  // The rest thread waits for the controller's input, and for nothing else: no timer.
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput));
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, wait.Records().size() - 1));
  EXPECT_FALSE(wait.Records().back().deadline.has_value());

  // Input 67 ms after the last tick: the grid's deadline at 120 takes it, 3 ticks left out;
  // the key goes down at once.
  Input(107, pushed, 2);
  EXPECT_EQ(Take(), (Calls{"timeSetEvent 13 1 once", "read"}));
  EXPECT_EQ(sink.calls, (Calls{"key down 0x41 0x1E"}));
  EXPECT_FALSE(driver.Resting());
  Fire(43, 120, pushed);  // the cursor moves; the ticks come back
  EXPECT_EQ(Take(), (Calls{"read", "timeSetEvent 20 1 periodic"}));
  Fire(44, 140, pushed);
  Fire(44, 160, still);  // let go: the key comes up, and the engine rests again
  EXPECT_EQ(Take(), (Calls{"read", "read", "timeKillEvent 44"}));
  EXPECT_TRUE(driver.Resting());
  // The reference read the press at 120: the same outputs, the key's 13 ms earlier and so
  // before the cursor's first move.
  ReferenceUntil(160, still);
  Calls live = sink.Take();
  Calls reference = refSink.Take();
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(live.front(), "key down 0x41 0x1E");
  std::sort(live.begin(), live.end());
  std::sort(reference.begin(), reference.end());
  EXPECT_EQ(live, reference);

  driver.Stop();  // from a rest: the rest thread ends
  EXPECT_EQ(Take(), (Calls{"timeEndPeriod 1", "close", "free"}));
  EXPECT_TRUE(host.fatals.empty());
}

TEST_F(RestTest, TheWakingTickTakesTheFirstDeadlineNotYetPassed) {
  struct Case {
    std::uint32_t since;  // from the last tick to the input
    const char* event;
  };
  Begin();
  Fire(42, 20, {});  // opens
  Fire(42, 40, {});  // rests
  std::uint32_t last = 40;
  std::uint32_t id = 43;
  int events = 1;
  int waits = 0;
  for (const Case& c : {Case{0, "timeSetEvent 20 1 once"}, Case{1, "timeSetEvent 19 1 once"},
                        Case{20, "timeSetEvent 1 1 once"}, Case{21, "timeSetEvent 19 1 once"},
                        Case{2000, "timeSetEvent 1 1 once"}}) {
    SCOPED_TRACE(c.since);
    ASSERT_TRUE(driver.Resting());
    ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, waits++));
    Take();
    Input(last + c.since, {}, ++events);
    // The edges are read at once unless the waking tick is due now.
    const bool dueNow = c.since % 20 == 0 && c.since != 0;
    EXPECT_EQ(Take(), dueNow ? Calls{c.event} : (Calls{c.event, "read"}));
    // The waking tick, on the deadline; nothing moved, so the engine rests again.
    last += c.since == 0 ? 20 : (c.since + 19) / 20 * 20;
    Fire(id++, last, {});
    EXPECT_EQ(Take(), (Calls{"read"}));
  }
  ReferenceUntil(last, {});
  EXPECT_EQ(sink.Take(), refSink.Take());
  driver.Stop();
}

TEST_F(RestTest, ASettingsChangeOrADeviceChangeEndsTheRestToo) {
  Begin();
  Fire(42, 20, {});
  Fire(42, 40, {});
  ASSERT_TRUE(driver.Resting());
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput));
  Take();
  clock.Set(45);
  std::size_t waits = wait.Records().size();
  settings.SetPadButton(1, settings.PadButtons()[0]);  // the engine wakes itself
  ASSERT_TRUE(timer.AwaitEvents(2));
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, waits));
  EXPECT_EQ(Take(), (Calls{"timeSetEvent 15 1 once", "read"}));
  Fire(43, 60, {});
  EXPECT_EQ(Take(), (Calls{"read"}));  // still nothing to do: resting again
  ASSERT_TRUE(driver.Resting());

  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, 1));
  clock.Set(70);
  waits = wait.Records().size();
  driver.DeviceChanged();  // the open controller may be the one that went
  ASSERT_TRUE(timer.AwaitEvents(3));
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, waits));
  EXPECT_EQ(Take(), (Calls{"timeSetEvent 10 1 once", "read"}));
  driver.Stop();  // with the waking tick pending: it is killed
  EXPECT_EQ(Take(), (Calls{"timeKillEvent 44", "timeEndPeriod 1", "close", "free"}));
}

TEST_F(RestTest, AButtonsEdgeBetweenTicksIsSentAtOnceAndTheTicksSendWhatTheyWould) {
  Begin();
  const DIJOYSTATE2 moving = test::Stick(1000, 0);
  const DIJOYSTATE2 pressed = test::WithButtons(moving, {0});
  Fire(42, 20, moving);  // opens
  Fire(42, 40, moving);  // the cursor moves: the ticks go on
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput));
  EXPECT_FALSE(driver.Resting());
  Take();
  EXPECT_EQ(sink.Take(), refSink.Take());

  // A press 7 ms after the tick is read at once: the key goes down before the next tick.
  std::size_t waits = wait.Records().size();
  controller.state = pressed;
  clock.Set(47);
  wait.Notice();
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, waits));
  EXPECT_EQ(Take(), (Calls{"read"}));
  EXPECT_EQ(sink.calls, (Calls{"key down 0x41 0x1E"}));
  // The tick at 60 moves the cursor and sends nothing more for the key; the release at 73
  // goes up at once too.
  Fire(42, 60, pressed);
  waits = wait.Records().size();
  controller.state = moving;
  clock.Set(73);
  wait.Notice();
  ASSERT_TRUE(wait.WaitUntilWaitingFor(ControllerWait::Until::kInput, waits));
  Fire(42, 80, moving);
  EXPECT_EQ(Take(), (Calls{"read", "read", "read"}));

  // The reference read the press at 60 and the release at 80: the same outputs, the key's
  // only earlier.
  ReferenceUntil(80, moving);
  const auto keys = [](const Calls& calls) {
    Calls out;
    for (const std::string& c : calls) {
      if (c.starts_with("key ")) out.push_back(c);
    }
    return out;
  };
  const Calls live = sink.Take();
  const Calls reference = refSink.Take();
  EXPECT_EQ(keys(live), (Calls{"key down 0x41 0x1E", "key up 0x41 0x1E"}));
  EXPECT_EQ(keys(live), keys(reference));
  EXPECT_EQ(live.size(), reference.size());
  EXPECT_EQ(live[0], "key down 0x41 0x1E");  // before the cursor's move at 60
  driver.Stop();
  EXPECT_TRUE(host.fatals.empty());
}

// ---------------------------------------------------------------------------------------
// The system's multimedia timer.

// An attached controller that counts the ticks (each reads it) and notes their thread.
class TickCounter final : public ControllerSource {
 public:
  bool Init() override { return true; }
  OpenResult Open() override { return OpenResult::kOpened; }
  bool Read(DIJOYSTATE2&) override {
    if (onTick) onTick();
    {
      std::lock_guard lock(mutex);
      ++ticks;
      thread = ::GetCurrentThreadId();
    }
    changed.notify_all();
    return true;
  }
  bool IsOpen() const override { return true; }
  void Close() override {}
  ControllerCaps Caps() const override { return {}; }
  void Free() override { freed = true; }

  bool WaitForTicks(int count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return ticks >= count; });
  }
  int Ticks() {
    std::lock_guard lock(mutex);
    return ticks;
  }

  std::function<void()> onTick;
  std::mutex mutex;
  std::condition_variable changed;
  int ticks = 0;
  DWORD thread = 0;
  std::atomic<bool> freed{false};
};

TEST(SystemTimer, TheEngineTicksOnTheTimersThreadAtTheChosenResolution) {
  SettingsStore settings;
  TickCounter counter;
  test::RecordingSink sink;
  MultimediaClock clock;
  test::RecordingHost host;
  Engine engine(settings, counter, sink, clock, &host);
  MultimediaTimerDriver driver(engine, SystemMultimediaTimer());
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(counter.WaitForTicks(5));
  EXPECT_NE(counter.thread, ::GetCurrentThreadId());

  const std::optional<TimerCaps> caps = SystemMultimediaTimer().GetDevCaps();
  ASSERT_TRUE(caps.has_value());
  EXPECT_EQ(engine.TimerPeriod(), ChooseTimerPeriod(caps->wPeriodMin, caps->wPeriodMax));

  driver.Stop();
  EXPECT_TRUE(counter.freed);
  EXPECT_TRUE(host.fatals.empty());
  // After the stop no callback reaches the engine any more.
  const int ticks = counter.Ticks();
  ::Sleep(5 * MultimediaTimerDriver::kTickPeriodMs);
  EXPECT_EQ(counter.Ticks(), ticks);
}

LRESULT CALLBACK RecordSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    *reinterpret_cast<DWORD*>(::GetWindowLongPtrW(window, GWLP_USERDATA)) = ::GetCurrentThreadId();
    return 1;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST(SystemTimer, AStopWaitsOutATickThatWaitsForTheStoppingThread) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &RecordSent;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuillaroTimerStopTest";
  ::RegisterClassW(&windowClass);
  HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  DWORD handledOn = 0;
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&handledOn));

  SettingsStore settings;
  TickCounter counter;
  HANDLE sending = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> tickDone{false};
  std::atomic<int> sends{0};
  counter.onTick = [&] {
    if (sends.fetch_add(1) != 2) return;  // the third tick
    ::SetEvent(sending);
    // Waits until the window's thread (the one stopping the engine) has handled it.
    ::SendMessageW(window, WM_APP, 0, 0);
    tickDone = true;
  };
  test::RecordingSink sink;
  MultimediaClock clock;
  Engine engine(settings, counter, sink, clock, nullptr);
  MultimediaTimerDriver driver(engine, SystemMultimediaTimer());
  ASSERT_TRUE(driver.Start());
  ASSERT_EQ(::WaitForSingleObject(sending, 10000), WAIT_OBJECT_0);
  driver.Stop();  // would never return if it waited without handling the message
  EXPECT_TRUE(tickDone);
  EXPECT_EQ(handledOn, ::GetCurrentThreadId());
  EXPECT_TRUE(counter.freed);

  ::CloseHandle(sending);
  ::DestroyWindow(window);
  ::UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

}  // namespace
}  // namespace quillaro
