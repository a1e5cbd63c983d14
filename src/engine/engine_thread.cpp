// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/engine_thread.h"

#include <atomic>
#include <chrono>
#include <optional>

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

EngineThread::EngineThread(Engine& engine) : engine_(engine) {}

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
  using Steady = std::chrono::steady_clock;
  using Until = ControllerWait::Until;
  constexpr auto kPeriod = std::chrono::milliseconds(kTickPeriodMs);
  ControllerWait& waiter = engine_.Waiter();

  auto next = Steady::now() + kPeriod;  // the grid's next deadline
  std::uint32_t skipped = 0;
  for (;;) {
    // A wake before the deadline only lets the thread look for a stop request.
    while (!stopRequested_.load() && Steady::now() < next) waiter.Wait(Until::kDeadline, next);
    if (stopRequested_.load()) break;
    engine_.Tick(timerId_, skipped);
    skipped = 0;
    if (engine_.Failed()) break;
    // Absolute deadlines keep the period from drifting. After a long stall (a suspended
    // machine, a tick held up by a slow sink) start afresh instead of ticking in a burst.
    next += kPeriod;
    const auto now = Steady::now();
    if (now - next >= kPeriod) next = now;

    std::optional<Steady::time_point> until;
    switch (engine_.WhatNext()) {
      case Engine::Next::kTick:
        continue;
      case Engine::Next::kOnArrival:
        if (!waiter.NotifiesArrival()) until = now + std::chrono::milliseconds(kArrivalPollMs);
        if (!stopRequested_.load()) waiter.Wait(Until::kArrival, until);
        break;
      case Engine::Next::kOnInput:
        if (!waiter.NotifiesInput()) continue;
        if (!stopRequested_.load()) waiter.Wait(Until::kInput, until);
        break;
    }
    // What woke the thread is seen by the first deadline of the grid not yet passed; the
    // deadlines before it were left out.
    const auto woke = Steady::now();
    if (woke > next) {
      const auto behind = (woke - next + kPeriod - std::chrono::nanoseconds(1)) / kPeriod;
      next += behind * kPeriod;
      skipped = static_cast<std::uint32_t>(behind);
    }
  }
  std::lock_guard lock(mutex_);
  running_ = false;
}

}  // namespace quillaro
