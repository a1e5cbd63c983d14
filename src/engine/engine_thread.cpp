#include "engine/engine_thread.h"

#include <atomic>
#include <chrono>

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
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
    running_ = true;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

void EngineThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  wake_.notify_all();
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
  constexpr auto kPeriod = std::chrono::milliseconds(kTickPeriodMs);

  auto next = Steady::now() + kPeriod;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (wake_.wait_until(lock, next, [this] { return stopRequested_; })) break;
    lock.unlock();
    engine_.Tick(timerId_);
    lock.lock();
    if (engine_.Failed()) break;
    // Absolute deadlines keep the period from drifting. After a long stall (a suspended
    // machine, a tick held up by a slow sink) start afresh instead of ticking in a burst.
    next += kPeriod;
    const auto now = Steady::now();
    if (now - next >= kPeriod) next = now;
  }
  running_ = false;
}

}  // namespace quillaro
