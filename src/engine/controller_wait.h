// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// How the engine's thread sleeps while no tick can produce anything: until the controller
// may have changed, until another thread calls Wake, or until a deadline. A controller
// backend that learns of arrivals or input from the system offers its own (see
// ControllerSource::Waiter); without one the engine waits on TimedWait, a plain timer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace quillaro {

class ControllerWait {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // What may end a wait besides Wake and the deadline.
  enum class Until {
    kDeadline,  // nothing else: the next tick is due at the deadline
    kArrival,   // a controller may have been attached (none is open)
    kInput,     // the open controller may have new input, or a controller came or went
    kEdge,      // the open controller may have new input: between two ticks, the thread
                // reads its buttons' edges at once (EngineThread); nothing else
  };

  virtual ~ControllerWait() = default;

  // Blocks until `until` happens, Wake is called (or was called since the last Wait
  // returned), or `deadline` passes; nullopt waits without a deadline. A wait may end
  // early for no reason: the caller ticks and asks again. Engine thread only.
  virtual void Wait(Until until, std::optional<TimePoint> deadline) = 0;
  // Ends the current Wait, or the next one if none is under way. Any thread.
  virtual void Wake() = 0;

  // Whether a wait learns of a controller's arrival; without that the engine looks for
  // one every kArrivalPollMs. Engine thread.
  virtual bool NotifiesArrival() const = 0;
  // Whether a wait learns of the open controller's input; without that the engine reads
  // it on every tick. Engine thread.
  virtual bool NotifiesInput() const = 0;
};

// A controller can appear at any moment; where nothing says when, it is looked for this
// often (a slow poll: the tray icon then follows within this time plus a tick).
inline constexpr int kArrivalPollMs = 2000;

// The deadline and Wake only, on the standard library.
class TimedWait final : public ControllerWait {
 public:
  void Wait(Until, std::optional<TimePoint> deadline) override {
    std::unique_lock lock(mutex_);
    const auto woken = [this] { return woken_; };
    if (deadline) {
      wake_.wait_until(lock, *deadline, woken);
    } else {
      wake_.wait(lock, woken);
    }
    woken_ = false;
  }
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    wake_.notify_all();
  }
  bool NotifiesArrival() const override { return false; }
  bool NotifiesInput() const override { return false; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

}  // namespace quillaro
