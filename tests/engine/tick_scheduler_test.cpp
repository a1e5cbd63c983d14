// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The grid's arithmetic on its own: where the tick that ends a rest falls, how many
// deadlines it leaves out, and a stall that begins the grid afresh, also across the wrap
// of the clock. The drivers' tests show the same moments through the thread and the timer.
#include "engine/tick_scheduler.h"

#include <gtest/gtest.h>

#include <string>

namespace quillaro {
namespace {

TEST(TickSchedulerTest, AWakeIsTickedOnTheFirstDeadlineNotYetPassed) {
  struct Case {
    std::uint32_t since;  // from the last tick to the wake
    std::uint32_t delay;  // from the wake to the tick that sees it
    std::uint32_t leftOut;
  };
  for (const std::uint32_t last : {40u, 0xFFFFFFFFu - 30}) {
    for (const Case& c :
         {Case{0, 20, 0}, Case{1, 19, 0}, Case{19, 1, 0}, Case{20, 0, 0}, Case{21, 19, 1},
          Case{40, 0, 1}, Case{41, 19, 2}, Case{2000, 0, 99}, Case{2001, 19, 100}}) {
      SCOPED_TRACE(std::to_string(last) + " + " + std::to_string(c.since));
      TickScheduler grid;
      grid.Begin(last);
      grid.Ticked(last);
      EXPECT_EQ(grid.Deadline(), last + 20);
      const std::uint32_t woke = last + c.since;
      EXPECT_EQ(grid.Woke(woke), c.delay);
      EXPECT_EQ(grid.LeftOut(), c.leftOut);
      EXPECT_EQ(grid.Deadline(), woke + c.delay);
      EXPECT_EQ(grid.Due(woke), c.delay == 0);
      grid.Ticked(grid.Deadline());
      EXPECT_EQ(grid.LeftOut(), 0u);
      EXPECT_EQ(grid.Deadline(), woke + c.delay + 20);
    }
  }
}

TEST(TickSchedulerTest, ATickAPeriodOffItsDeadlineBeginsTheGridAfresh) {
  struct Case {
    std::uint32_t at;  // the tick due at 100
    std::uint32_t next;
  };
  for (const Case& c : {Case{100, 120}, Case{101, 120}, Case{119, 120}, Case{120, 140},
                        Case{5000, 5020}, Case{81, 120}, Case{80, 100}}) {
    SCOPED_TRACE(c.at);
    TickScheduler grid;
    grid.Begin(100);
    EXPECT_EQ(grid.DelayFrom(90), 10u);
    EXPECT_EQ(grid.DelayFrom(110), 0u);
    grid.Ticked(c.at);
    EXPECT_EQ(grid.Deadline(), c.next);
  }
}

}  // namespace
}  // namespace quillaro
