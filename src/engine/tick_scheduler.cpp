// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/tick_scheduler.h"

namespace quillaro {

namespace {

// `a - b` as a signed distance on the wrapping clock.
std::int32_t Distance(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b);
}

}  // namespace

void TickScheduler::Begin(std::uint32_t firstDeadline) {
  deadline_ = firstDeadline;
  leftOut_ = 0;
}

std::uint32_t TickScheduler::DelayFrom(std::uint32_t now) const {
  const std::int32_t left = Distance(deadline_, now);
  return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

void TickScheduler::Ticked(std::uint32_t now) {
  const std::int32_t late = Distance(now, deadline_);
  constexpr auto kPeriod = static_cast<std::int32_t>(kPeriodMs);
  if (late >= kPeriod || late <= -kPeriod) deadline_ = now;
  deadline_ += kPeriodMs;
  leftOut_ = 0;
}

std::uint32_t TickScheduler::Woke(std::uint32_t now) {
  const std::int32_t behind = Distance(now, deadline_);
  if (behind > 0) {
    const std::uint32_t periods = (static_cast<std::uint32_t>(behind) + kPeriodMs - 1) / kPeriodMs;
    deadline_ += periods * kPeriodMs;
    leftOut_ += periods;
  }
  return DelayFrom(now);
}

}  // namespace quillaro
