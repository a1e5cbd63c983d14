#include "platform/mmtimer/mm_timer_driver.h"

#include <windows.h>

namespace quillaro {

MultimediaTimerDriver::MultimediaTimerDriver(Engine& engine, PeriodicTimerApi& timer)
    : engine_(engine), timer_(timer) {}

MultimediaTimerDriver::~MultimediaTimerDriver() {
  if (running_) Stop();
}

bool MultimediaTimerDriver::Start() {
  if (running_) return true;
  engine_.SetTimerResolution(&timer_);
  if (!engine_.Start()) return false;
  {
    std::lock_guard lock(tickMutex_);
    ticking_ = true;
  }
  timerId_ = timer_.SetEvent(kTickPeriodMs, kEventResolutionMs, *this);
  if (timerId_ == 0) {
    // Without an event the engine would never tick while the program looked alive.
    LockOutTicks();
    ticking_ = false;
    tickMutex_.unlock();
    engine_.Fail(FatalError::kTimerInit);
    engine_.Stop();
    return false;
  }
  engine_.SetTimerId(timerId_);
  running_ = true;
  return true;
}

void MultimediaTimerDriver::Stop() {
  if (running_) {
    timer_.KillEvent(timerId_);
    LockOutTicks();
    ticking_ = false;
    tickMutex_.unlock();
    timerId_ = 0;
    running_ = false;
  }
  // With no tick running or to come, the engine may end the resolution and let go of its
  // outputs, its controller and its backend.
  engine_.Stop();
}

void MultimediaTimerDriver::OnTimer(std::uint32_t timerId) {
  std::lock_guard lock(tickMutex_);
  if (ticking_) engine_.Tick(timerId);
}

void MultimediaTimerDriver::LockOutTicks() {
  while (!tickMutex_.try_lock()) {
    // A tick is running and may be waiting for this thread: handle what is sent to it.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_SENDMESSAGE, 0);
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace quillaro
