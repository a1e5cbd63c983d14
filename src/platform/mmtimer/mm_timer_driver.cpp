// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/mmtimer/mm_timer_driver.h"

#include <windows.h>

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
  }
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
    timer_.KillEvent(timerId_);
    ticking_ = false;
    timerId_ = 0;
    looking_ = false;
    tickMutex_.unlock();
    running_ = false;
  }
  // With no tick running or to come, the engine may end the resolution and let go of its
  // outputs, its controller and its backend.
  engine_.Stop();
}

void MultimediaTimerDriver::DeviceChanged() {
  LockOutTicks();
  if (ticking_ && looking_) {
    timer_.KillEvent(timerId_);
    Schedule(/*periodic=*/true);
  }
  tickMutex_.unlock();
}

std::uint32_t MultimediaTimerDriver::TimerId() {
  std::lock_guard lock(tickMutex_);
  return timerId_;
}

bool MultimediaTimerDriver::Looking() {
  std::lock_guard lock(tickMutex_);
  return looking_;
}

void MultimediaTimerDriver::OnTimer(std::uint32_t timerId) {
  std::lock_guard lock(tickMutex_);
  if (!ticking_) return;
  engine_.Tick(timerId);
  if (timerId != timerId_ || engine_.Failed()) return;
  const bool nothingToDo = engine_.WhatNext() == Engine::Next::kOnArrival;
  if (looking_) {
    // The look has fired and is gone: look again later, or tick again from now on.
    Schedule(/*periodic=*/!nothingToDo);
  } else if (nothingToDo) {
    timer_.KillEvent(timerId_);
    Schedule(/*periodic=*/false);
  }
}

void MultimediaTimerDriver::LockOutTicks() {
  while (!tickMutex_.try_lock()) {
    // A tick is running and may be waiting for this thread: handle what is sent to it.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_SENDMESSAGE, 0);
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

bool MultimediaTimerDriver::Schedule(bool periodic) {
  const std::uint32_t delay = periodic ? kTickPeriodMs : kArrivalPollMs;
  timerId_ = timer_.SetEvent(delay, kEventResolutionMs, *this, periodic);
  looking_ = !periodic;
  engine_.SetTimerId(timerId_);
  if (timerId_ != 0) return true;
  // The engine would tick no more: as at start, the timer error ends the program.
  looking_ = false;
  engine_.Fail(FatalError::kTimerInit);
  return false;
}

}  // namespace quillaro
