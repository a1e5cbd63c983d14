// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine on its own thread with real time. These tests wait for ticks by condition
// (with a generous limit that only a hang reaches), never for a fixed time; they are the
// ThreadSanitizer's view of the engine.
#include "engine/engine_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine_fakes.h"

namespace quillaro {
namespace {

constexpr auto kHangLimit = std::chrono::seconds(20);

// Counts calls and processed ticks (one Flush each); waiters block on the tick count.
class CountingSink : public OutputSink {
 public:
  void MouseButton(SinkMouseButton, bool down, std::int32_t, std::int32_t) override {
    (down ? downs : ups).fetch_add(1);
  }
  void Key(std::uint8_t, std::uint8_t, bool down) override { (down ? downs : ups).fetch_add(1); }
  CursorPos GetCursorPos() override { return {}; }
  void SetCursorPos(std::int32_t, std::int32_t, CursorMoveKind) override { moves.fetch_add(1); }
  void Wheel(std::int32_t, std::int32_t, std::int32_t) override {}
  void VScroll(bool, std::int32_t, std::int32_t) override {}
  void Command(WindowCommand) override {}
  void Flush() override {
    std::lock_guard lock(mutex_);
    ++flushes_;
    changed_.notify_all();
  }

  int Flushes() {
    std::lock_guard lock(mutex_);
    return flushes_;
  }

  bool WaitForFlushes(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kHangLimit, [&] { return flushes_ >= count; });
  }

  std::atomic<int> downs{0};
  std::atomic<int> ups{0};
  std::atomic<int> moves{0};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int flushes_ = 0;
};

class WaitingHost : public EngineHost {
 public:
  void UpdateTrayIcon(bool connected) override {
    std::lock_guard lock(mutex_);
    lastTray_ = connected;
    changed_.notify_all();
  }
  void ReportFatalError(FatalError error) override {
    std::lock_guard lock(mutex_);
    fatal_ = error;
    changed_.notify_all();
  }
  bool WaitForFatal() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kHangLimit, [&] { return fatal_.has_value(); });
  }
  std::optional<FatalError> Fatal() {
    std::lock_guard lock(mutex_);
    return fatal_;
  }
  std::optional<bool> LastTray() {
    std::lock_guard lock(mutex_);
    return lastTray_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<FatalError> fatal_;
  std::optional<bool> lastTray_;
};

// The engine and its thread over the fakes; each test sets the controller up before Start.
class EngineThreadTest : public ::testing::Test {
 protected:
  EngineThreadTest() { engine.SetScreenSize(1024, 768); }

  SettingsStore settings;
  test::FakeController controller;
  CountingSink sink;
  SteadyClock clock;
  WaitingHost host;
  Engine engine{settings, controller, sink, clock, &host};
  EngineThread thread{engine};
};

TEST_F(EngineThreadTest, TicksWhileAnotherThreadEditsTheSettingsAndTheSuspendCounter) {
  controller.state = test::WithButtons(test::Stick(1000, 1000), {0, 1, 2, 3});

  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.Running());

  std::atomic<bool> stopEditing{false};
  std::thread editor([&] {
    int round = 0;
    while (!stopEditing.load()) {
      CPadButton b;
      b.m_eButtonType = (round % 2 == 0) ? BUTTON_KEYBOARD : BUTTON_MOUSE;
      b.m_nKeyboardVKey = 0x41 + round % 26;
      b.m_bRF = true;
      b.SetRFSpeed(1 + round % 10);
      settings.SetPadButton(round % 4, b);
      CStickOption o;
      o.m_eMode = static_cast<EStickMode>(round % 4);
      settings.SetStickOption(o);
      {
        SuspendHold hold(engine);
        (void)engine.LatestState();
        (void)engine.HasController();
        (void)engine.DeviceId();
        (void)engine.Caps();
      }
      ++round;
      std::this_thread::yield();
    }
  });

  const bool ticked = sink.WaitForFlushes(15);
  stopEditing.store(true);
  editor.join();
  ASSERT_TRUE(ticked) << "the engine thread did not tick";
  EXPECT_EQ(host.LastTray(), std::optional<bool>(true));
  EXPECT_EQ(engine.LatestState(), controller.state);

  thread.Stop();
  EXPECT_FALSE(thread.Running());
  EXPECT_EQ(engine.TimerId(), 0u);
  EXPECT_FALSE(engine.HasController());
  // Everything that went down came up again by the end.
  EXPECT_EQ(sink.downs.load(), sink.ups.load());
  EXPECT_EQ(engine.SuspendCount(), 0);
}

TEST_F(EngineThreadTest, AFatalErrorStopsTheTicksByItself) {
  controller.openFails = true;
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(host.WaitForFatal());
  EXPECT_EQ(host.Fatal(), std::optional<FatalError>(FatalError::kControllerInit));
  thread.Stop();  // joins a thread that already left its loop
  EXPECT_FALSE(thread.Running());
  EXPECT_EQ(controller.opens, 1);
  EXPECT_EQ(controller.frees, 1);
}

TEST_F(EngineThreadTest, AFailedStartRunsNoThread) {
  controller.initOk = false;
  EXPECT_FALSE(thread.Start());
  EXPECT_FALSE(thread.Running());
  EXPECT_EQ(host.Fatal(), std::optional<FatalError>(FatalError::kControllerSystemInit));
  thread.Stop();
  EXPECT_EQ(controller.opens, 0);
}

TEST_F(EngineThreadTest, StopRightAfterStartAndRestart) {
  ASSERT_TRUE(thread.Start());
  thread.Stop();
  EXPECT_FALSE(thread.Running());
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(sink.WaitForFlushes(2));
  // The destructor stops a thread that is still running.
}

// The engine's thread over a waiter whose notices the test gives.
class EngineThreadWaitTest : public ::testing::Test {
 protected:
  using Until = ControllerWait::Until;

  EngineThreadWaitTest() { engine.SetScreenSize(1024, 768); }

  test::FakeWait wait;
  SettingsStore settings;
  test::FakeController controller{&wait};
  CountingSink sink;
  SteadyClock clock;
  WaitingHost host;
  Engine engine{settings, controller, sink, clock, &host};
  EngineThread thread{engine};
};

TEST_F(EngineThreadWaitTest, WithoutAControllerItSleepsUntilOneMayHaveArrived) {
  controller.attached = false;
  ASSERT_TRUE(thread.Start());
  const auto asleep = wait.WaitUntilWaitingFor(Until::kArrival);
  ASSERT_TRUE(asleep) << "the engine thread never went to sleep";
  EXPECT_FALSE(asleep->deadline.has_value());  // the notices say when: no polling
  EXPECT_EQ(controller.opens, 1);

  // A notice that brings nothing: one look, and asleep again.
  const std::size_t waits = wait.Records().size();
  wait.Notice();
  ASSERT_TRUE(wait.WaitUntilWaitingFor(Until::kArrival, waits));
  EXPECT_EQ(controller.opens, 2);
  EXPECT_EQ(sink.downs.load() + sink.moves.load(), 0);

  // The controller arrives: opened at the next tick, the tray one tick later.
  controller.attached = true;
  wait.Notice();
  ASSERT_TRUE(sink.WaitForFlushes(1));
  EXPECT_EQ(host.LastTray(), std::optional<bool>(true));
  thread.Stop();
  EXPECT_EQ(controller.opens, 3);
}

TEST_F(EngineThreadWaitTest, WithoutNoticesItLooksForAControllerEveryTwoSeconds) {
  wait.notifiesArrival = false;
  controller.attached = false;
  ASSERT_TRUE(thread.Start());
  const auto asleep = wait.WaitUntilWaitingFor(Until::kArrival);
  ASSERT_TRUE(asleep && asleep->deadline);
  const auto poll = *asleep->deadline - asleep->begun;
  EXPECT_GT(poll, std::chrono::milliseconds(kArrivalPollMs - 100));
  EXPECT_LE(poll, std::chrono::milliseconds(kArrivalPollMs));
  // A stop during that sleep ends it at once.
  const auto stopping = std::chrono::steady_clock::now();
  thread.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(kArrivalPollMs));
  EXPECT_FALSE(thread.Running());
}

TEST_F(EngineThreadWaitTest, AtRestItSleepsUntilInputASettingOrTheSuspendCounterChanges) {
  CPadButton left;
  left.m_eButtonType = BUTTON_MOUSE;
  settings.SetPadButton(0, left);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(wait.WaitUntilWaitingFor(Until::kInput));
  EXPECT_FALSE(wait.Records().back().deadline.has_value());

  // A press: the next tick sends it, and with the button held (no rapid fire) it rests.
  controller.state = test::WithButtons(DIJOYSTATE2{}, {0});
  std::size_t waits = wait.Records().size();
  wait.Notice();
  ASSERT_TRUE(wait.WaitUntilWaitingFor(Until::kInput, waits));
  EXPECT_EQ(sink.downs.load(), 1);

  // Rapid fire given to the held button: the change of the settings wakes the thread, and
  // it ticks on while the button fires.
  left.m_bRF = true;
  left.SetRFSpeed(10);
  settings.SetPadButton(0, left);
  ASSERT_TRUE(sink.WaitForFlushes(sink.Flushes() + 20));  // 400 ms: three periods of 120 ms
  EXPECT_GE(sink.downs.load(), 3);
  // Rapid fire taken away again, and a suspend holder comes: at rest, then woken by it.
  left.m_bRF = false;
  settings.SetPadButton(0, left);
  ASSERT_TRUE(wait.WaitUntilWaitingFor(Until::kInput));
  waits = wait.Records().size();
  engine.RaiseSuspend();
  ASSERT_TRUE(wait.WaitUntilWaitingFor(Until::kInput, waits));
  engine.LowerSuspend();
  thread.Stop();
  EXPECT_EQ(sink.downs.load(), sink.ups.load());
}

TEST_F(EngineThreadWaitTest, ADeviceThatCannotReportInputIsReadOnEveryTick) {
  wait.notifiesInput = false;
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(sink.WaitForFlushes(10));
  thread.Stop();
  for (const test::FakeWait::Record& r : wait.Records()) EXPECT_NE(r.until, Until::kInput);
}

}  // namespace
}  // namespace quillaro
