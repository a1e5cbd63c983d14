// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/mmtimer/mm_timer_driver.h"

#include <windows.h>

#include <chrono>

#include "engine/controller_wait.h"

namespace quillaro {

MultimediaTimerDriver::MultimediaTimerDriver(Engine& engine, PeriodicTimerApi& timer)
    : engine_(engine), timer_(timer) {}

MultimediaTimerDriver::~MultimediaTimerDriver() {
  if (running_) Stop();
  // A callback the timer had begun to deliver when its event was killed finds the driver
  // still there (and ticks no more).
  timer_.AwaitCallbacks(*this);
}

bool MultimediaTimerDriver::Start() {
  if (running_) return true;
  engine_.SetTimerResolution(&timer_);
  if (!engine_.Start()) return false;
  {
    std::lock_guard lock(tickMutex_);
    ticking_ = true;
    looking_ = false;
    resting_ = false;
    waking_ = false;
    watching_ = false;
    edgesRead_.reset();
    grid_.Begin(engine_.GetClock().Now() + kTickPeriodMs);
  }
  {
    std::lock_guard lock(restMutex_);
    restBegun_ = false;
    restQuit_ = false;
    restWatch_ = false;
  }
  restThread_ = std::thread([this] { RestLoop(); });
  // Not under the lock: the first callbacks may come before the identifier is known, and
  // then only record the time.
  const std::uint32_t id =
      timer_.SetEvent(kTickPeriodMs, kEventResolutionMs, *this, /*periodic=*/true);
  LockOutTicks();
  timerId_ = id;
  if (id == 0) {
    // Without an event the engine would never tick while the program looked alive.
    ticking_ = false;
    tickMutex_.unlock();
    StopRestThread();
    engine_.Fail(FatalError::kTimerInit);
    engine_.Stop();
    return false;
  }
  engine_.SetTimerId(id);
  tickMutex_.unlock();
  running_ = true;
  return true;
}

void MultimediaTimerDriver::Stop() {
  if (running_) {
    LockOutTicks();
    // The live event: a look that fired was replaced by its own tick, under this lock.
    // A rest has none.
    if (timerId_ != 0) timer_.KillEvent(timerId_);
    ticking_ = false;
    timerId_ = 0;
    looking_ = false;
    resting_ = false;
    waking_ = false;
    tickMutex_.unlock();
    StopRestThread();
    running_ = false;
  }
  // With no tick running or to come, the engine may end the resolution and let go of its
  // outputs, its controller and its backend.
  engine_.Stop();
}

void MultimediaTimerDriver::DeviceChanged() {
  LockOutTicks();
  const bool looking = ticking_ && looking_;
  if (looking) Schedule();
  const bool resting = ticking_ && resting_;
  tickMutex_.unlock();
  // The open controller may be the one that went: a tick finds out. A look under way is
  // over: its wait ends.
  if (resting || looking) engine_.Wake();
}

std::uint32_t MultimediaTimerDriver::TimerId() {
  std::lock_guard lock(tickMutex_);
  return timerId_;
}

bool MultimediaTimerDriver::Looking() {
  std::lock_guard lock(tickMutex_);
  return looking_;
}

bool MultimediaTimerDriver::Resting() {
  std::lock_guard lock(tickMutex_);
  return resting_;
}

void MultimediaTimerDriver::OnTimer(std::uint32_t timerId) {
  std::lock_guard lock(tickMutex_);
  if (!ticking_) return;
  const bool waking = waking_ && timerId == timerId_;
  engine_.Tick(timerId, waking ? grid_.LeftOut() : 0);
  if (timerId != timerId_ || engine_.Failed()) return;
  grid_.Ticked(engine_.GetClock().Now());
  Watch(engine_.HasController() && engine_.Waiter().NotifiesInput());
  const Engine::Next next = engine_.WhatNext();
  const bool nothingToDo = next == Engine::Next::kOnArrival;
  const bool atRest = next == Engine::Next::kOnInput && engine_.Waiter().NotifiesInput();
  if (waking_) {
    // The one-shot event has fired and is gone: rest again, or tick from now on.
    waking_ = false;
    if (atRest) {
      Rest();
    } else if (nothingToDo) {
      Look();
    } else {
      Schedule();
    }
  } else if (nothingToDo) {
    timer_.KillEvent(timerId_);
    Look();
  } else if (atRest) {
    timer_.KillEvent(timerId_);
    Rest();
  }
}

void MultimediaTimerDriver::Rest() {
  timerId_ = 0;
  looking_ = false;
  resting_ = true;
  engine_.SetTimerId(0);
  {
    std::lock_guard lock(restMutex_);
    restBegun_ = true;
  }
  restChanged_.notify_one();
}

std::uint32_t MultimediaTimerDriver::EndRest() {
  // The first deadline of the grid not yet passed (or the one due now) takes the tick, and
  // those before it were left out. A one-shot event is at least 1 ms away.
  const std::uint32_t delay = grid_.Woke(engine_.GetClock().Now());
  resting_ = false;
  waking_ = true;
  timerId_ = timer_.SetEvent(delay == 0 ? 1 : delay, kEventResolutionMs, *this,
                             /*periodic=*/false);
  engine_.SetTimerId(timerId_);
  if (timerId_ == 0) {
    // As at start: the engine would tick no more.
    waking_ = false;
    engine_.Fail(FatalError::kTimerInit);
  }
  return delay;
}

void MultimediaTimerDriver::Watch(bool watch) {
  if (watch == watching_) return;
  watching_ = watch;
  {
    std::lock_guard lock(restMutex_);
    restWatch_ = watch;
  }
  restChanged_.notify_one();
}

void MultimediaTimerDriver::RestLoop() {
  using Until = ControllerWait::Until;
  ControllerWait& waiter = engine_.Waiter();
  const Clock& clock = engine_.GetClock();
  for (;;) {
    {
      std::unique_lock lock(restMutex_);
      restChanged_.wait(lock, [this] { return restBegun_ || restWatch_ || restQuit_; });
      if (restQuit_) return;
      restBegun_ = false;
    }
    // What to wait for: an arrival, or a look every kArrivalPollMs; at rest and between
    // ticks, the controller's input (it notifies: nothing else is needed). A look that
    // begins meanwhile ends the wait for input.
    bool looking = false;
    std::uint64_t look = 0;
    {
      std::lock_guard lock(tickMutex_);
      looking = ticking_ && looking_;
      look = looks_;
      waitingForInput_ = !looking;
    }
    std::optional<ControllerWait::TimePoint> deadline;
    if (looking) {
      deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kArrivalPollMs);
    }
    waiter.Wait(looking ? Until::kArrival : Until::kInput, deadline);
    std::unique_lock lock(tickMutex_);
    waitingForInput_ = false;
    if (!ticking_) continue;
    if (looking_) {
      // The look is the next tick of the periodic event, which gives way again if it
      // finds nothing. A look begun after this wait began comes after a wait of its own.
      if (looking && look == looks_) Schedule();
      continue;
    }
    if (resting_) {
      // What ended the rest is ticked on the grid's next deadline; input that ended it is
      // read for its edges at once, as between ticks (no read came during the rest, so this
      // one has a millisecond of its own).
      const std::uint32_t delay = EndRest();
      if (delay != 0 && watching_ && !engine_.Failed()) {
        edgesRead_ = clock.Now();
        engine_.ReadEdges(timerId_, grid_.Deadline());
      }
      continue;
    }
    // Between ticks: the buttons' edges at once, as the tick on the next deadline would
    // send them. Never two reads in one millisecond: what came within it is read together.
    if (!watching_) continue;
    if (edgesRead_ == clock.Now()) {
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      lock.lock();
      if (!ticking_ || resting_ || !watching_ || looking_) continue;
    }
    edgesRead_ = clock.Now();
    engine_.ReadEdges(timerId_, grid_.Deadline());
  }
}

void MultimediaTimerDriver::StopRestThread() {
  if (!restThread_.joinable()) return;
  {
    std::lock_guard lock(restMutex_);
    restQuit_ = true;
  }
  restChanged_.notify_one();
  engine_.Wake();  // ends a wait under way
  restThread_.join();
}

void MultimediaTimerDriver::LockOutTicks() {
  while (!tickMutex_.try_lock()) {
    // A tick is running and may be waiting for this thread: handle what is sent to it.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_SENDMESSAGE, 0);
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

bool MultimediaTimerDriver::Schedule() {
  timerId_ = timer_.SetEvent(kTickPeriodMs, kEventResolutionMs, *this, /*periodic=*/true);
  looking_ = false;
  engine_.SetTimerId(timerId_);
  if (timerId_ != 0) return true;
  // The engine would tick no more: as at start, the timer error ends the program.
  engine_.Fail(FatalError::kTimerInit);
  return false;
}

void MultimediaTimerDriver::Look() {
  // No event waits for the look: a long one-shot keeps Wine's timer thread waking.
  timerId_ = 0;
  looking_ = true;
  ++looks_;
  engine_.SetTimerId(0);
  {
    std::lock_guard lock(restMutex_);
    restBegun_ = true;
  }
  restChanged_.notify_one();
  // A wait for the controller's input that is under way would not end by itself.
  if (waitingForInput_) engine_.Wake();
}

}  // namespace quillaro
