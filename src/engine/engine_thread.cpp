// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/engine_thread.h"

#include <atomic>
#include <chrono>
#include <optional>

#include "engine/tick_scheduler.h"

namespace quillaro {

namespace {

// Every run gets its own identifier, so a tick of an earlier run is always stale.
std::uint32_t NextTimerId() {
  static std::atomic<std::uint32_t> counter{0};
  std::uint32_t id = counter.fetch_add(1) + 1;
  if (id == 0) id = counter.fetch_add(1) + 1;
  return id;
}

}  // namespace

std::uint32_t ChooseTimerPeriod(std::uint32_t periodMin, std::uint32_t periodMax) {
  std::uint32_t period = periodMin > 1 ? periodMin : 1;
  if (period >= periodMax) period = periodMax;
  return period;
}

void RealThreadTime::Wait(ControllerWait& waiter, ControllerWait::Until until,
                          std::optional<std::uint32_t> deadline) {
  using namespace std::chrono;
  std::optional<ControllerWait::TimePoint> at;
  if (deadline) {
    const auto now = steady_clock::now();
    if (dynamic_cast<const SteadyClock*>(&clock_) != nullptr) {
      // The very moment the clock turns to the deadline, not up to a millisecond after.
      const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
      const auto left = static_cast<std::int32_t>(*deadline - static_cast<std::uint32_t>(ms));
      at = ControllerWait::TimePoint(milliseconds(ms + left));
    } else {
      const auto left = static_cast<std::int32_t>(*deadline - clock_.Now());
      at = now + milliseconds(left > 0 ? left : 0);
    }
  }
  waiter.Wait(until, at);
}

EngineThread::EngineThread(Engine& engine)
    : engine_(engine), realTime_(engine.GetClock()), time_(realTime_) {}

EngineThread::EngineThread(Engine& engine, ThreadTime& time)
    : engine_(engine), realTime_(engine.GetClock()), time_(time) {}

EngineThread::~EngineThread() {
  if (thread_.joinable()) Stop();
}

bool EngineThread::Start() {
  if (thread_.joinable()) return Running();
  if (!engine_.Start()) return false;
  timerId_ = NextTimerId();
  engine_.SetTimerId(timerId_);
  stopRequested_.store(false);
  {
    std::lock_guard lock(mutex_);
    running_ = true;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

void EngineThread::Stop() {
  stopRequested_.store(true);
  engine_.Wake();
  if (thread_.joinable()) thread_.join();
  // Only now, with no tick running, may the engine release its outputs and controller.
  engine_.SetTimerId(0);
  engine_.Stop();
}

bool EngineThread::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void EngineThread::Run() {
  using Until = ControllerWait::Until;
  const Clock& clock = engine_.GetClock();
  ControllerWait& waiter = engine_.Waiter();

  TickScheduler grid;
  grid.Begin(clock.Now() + kTickPeriodMs);
  // The millisecond of the last read of the buttons' edges between ticks.
  std::optional<std::uint32_t> edgesRead;
  for (;;) {
    // Until the deadline, input is read at once for the buttons' edges: one read for what
    // arrives within a millisecond, never two in the same one. Any other wake before the
    // deadline only lets the thread look for a stop request.
    while (!stopRequested_.load() && !grid.Due(clock.Now())) {
      const bool edges = waiter.NotifiesInput() && engine_.HasController();
      time_.Wait(waiter, edges ? Until::kEdge : Until::kDeadline, grid.Deadline());
      if (!edges || stopRequested_.load() || grid.Due(clock.Now())) continue;
      if (edgesRead == clock.Now()) {
        time_.Wait(waiter, Until::kDeadline, clock.Now() + 1);
        if (stopRequested_.load() || grid.Due(clock.Now())) continue;
      }
      edgesRead = clock.Now();
      engine_.ReadEdges(timerId_, grid.Deadline());
    }
    if (stopRequested_.load()) break;
    engine_.Tick(timerId_, grid.LeftOut());
    if (engine_.Failed()) break;
    const std::uint32_t now = clock.Now();
    grid.Ticked(now);

    std::optional<std::uint32_t> until;
    switch (engine_.WhatNext()) {
      case Engine::Next::kTick:
        continue;
      case Engine::Next::kOnArrival:
        if (!waiter.NotifiesArrival()) until = now + static_cast<std::uint32_t>(kArrivalPollMs);
        if (!stopRequested_.load()) time_.Wait(waiter, Until::kArrival, until);
        break;
      case Engine::Next::kOnInput:
        if (!waiter.NotifiesInput()) continue;
        if (!stopRequested_.load()) time_.Wait(waiter, Until::kInput, until);
        break;
    }
    // What woke the thread is seen by the first deadline of the grid not yet passed; the
    // deadlines before it were left out. Input that ended a rest is read for its edges at
    // once (it has a millisecond of its own: no read came during the rest).
    grid.Woke(clock.Now());
    if (stopRequested_.load() || grid.Due(clock.Now())) continue;
    if (waiter.NotifiesInput() && engine_.HasController()) {
      edgesRead = clock.Now();
      engine_.ReadEdges(timerId_, grid.Deadline());
    }
  }
  std::lock_guard lock(mutex_);
  running_ = false;
}

}  // namespace quillaro
