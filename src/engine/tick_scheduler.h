// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine's 20 ms grid of tick deadlines, with time passed in (the engine's clock, in
// milliseconds, compared modulo 2^32). Whatever drives the ticks keeps one: the engine's
// thread on Linux, the multimedia timer's driver on Windows, the simulation. It says when
// the next tick is due, and when something ends a rest, on which deadline the tick that
// sees it falls and how many deadlines before it were left out (Engine::Tick's
// `skipped`). Not thread-safe: its driver's lock or thread keeps it.
#pragma once

#include <cstdint>

namespace quillaro {

class TickScheduler {
 public:
  static constexpr std::uint32_t kPeriodMs = 20;

  // The grid begins: its first deadline is `firstDeadline`, nothing left out.
  void Begin(std::uint32_t firstDeadline);

  // The deadline of the tick now due.
  std::uint32_t Deadline() const { return deadline_; }
  // Milliseconds from `now` to that deadline; 0 when it has come.
  std::uint32_t DelayFrom(std::uint32_t now) const;
  // Whether the deadline has come at `now`.
  bool Due(std::uint32_t now) const { return DelayFrom(now) == 0; }

  // The tick due was run at `now`; the next is due one period after its deadline. A tick a
  // whole period or more away from its deadline (a machine that was suspended, a stalled
  // sink, a system timer that placed it elsewhere) begins the grid afresh from itself,
  // instead of catching up in a burst.
  void Ticked(std::uint32_t now);

  // Something that ends a rest happened at `now`: the tick that sees it is due on the
  // first deadline not yet passed (one due at `now` included), and every deadline before it
  // counts as left out. Returns the delay from `now` to that deadline.
  std::uint32_t Woke(std::uint32_t now);

  // The deadlines left out before the tick now due; 0 once that tick ran.
  std::uint32_t LeftOut() const { return leftOut_; }

 private:
  std::uint32_t deadline_ = 0;
  std::uint32_t leftOut_ = 0;
};

}  // namespace quillaro
