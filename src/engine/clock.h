// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine's millisecond clock: unsigned 32-bit, wrapping after about 49.7 days; all
// timings are differences taken modulo 2^32. Tests step a ManualClock instead of sleeping.
#pragma once

#include <atomic>
#include <cstdint>

namespace quillaro {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t Now() const = 0;
};

// Monotonic milliseconds since an arbitrary start (steady_clock).
class SteadyClock final : public Clock {
 public:
  std::uint32_t Now() const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t Now() const override { return now_.load(std::memory_order_relaxed); }
  void Set(std::uint32_t t) { now_.store(t, std::memory_order_relaxed); }
  void Advance(std::uint32_t ms) { now_.fetch_add(ms, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint32_t> now_;
};

}  // namespace quillaro
