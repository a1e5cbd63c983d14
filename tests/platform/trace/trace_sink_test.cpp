// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/trace/trace_sink.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quillaro {
namespace {

// The members are built in this order and destroyed in reverse. The sink is given the stream and
// the clock, so both must stay declared above it.
class TraceSinkTest : public ::testing::Test {
 protected:
  std::ostringstream out;
  ManualClock clock{1234};
  TraceSink sink{out, clock, 1024, 768, {512, 384}};
};

TEST_F(TraceSinkTest, OneLinePerCallStampedWithTheClock) {
  sink.MouseButton(SinkMouseButton::kLeft, true, 32767, 32767);
  sink.MouseButton(SinkMouseButton::kRight, false, 0, 65535);
  sink.MouseButton(SinkMouseButton::kMiddle, true, 1, 2);
  sink.Key(0x41, 0x1E, true);
  sink.Key(0x00, 0xFF, false);
  // The largest 32-bit value checks that the stamp is printed unsigned; read as a signed 32-bit
  // number it would be -1. It also shows that the time is taken from the clock at each call.
  clock.Set(4294967295u);
  sink.Wheel(120, 10, 20);
  sink.Wheel(-60, 10, 20);
  // A zero wheel step still gets its line, and with a plus sign.
  sink.Wheel(0, 0, 0);
  // The position passed here is not part of the vscroll line; only the direction is, with true
  // printed as pagedown.
  sink.VScroll(true, 1, 1);
  sink.VScroll(false, 1, 1);
  for (WindowCommand c : {WindowCommand::kCut, WindowCommand::kCopy, WindowCommand::kPaste,
                          WindowCommand::kUndo, WindowCommand::kRedo, WindowCommand::kClose,
                          WindowCommand::kMinimize, WindowCommand::kMaximize}) {
    sink.Command(c);
  }
  EXPECT_EQ(out.str(),
            "t=1234 mouse left down 32767 32767\n"
            "t=1234 mouse right up 0 65535\n"
            "t=1234 mouse middle down 1 2\n"
            "t=1234 key down 0x41 0x1E\n"
            "t=1234 key up 0x00 0xFF\n"
            "t=4294967295 wheel +120 10 20\n"
            "t=4294967295 wheel -60 10 20\n"
            "t=4294967295 wheel +0 0 0\n"
            "t=4294967295 vscroll pagedown\n"
            "t=4294967295 vscroll pageup\n"
            "t=4294967295 command cut\n"
            "t=4294967295 command copy\n"
            "t=4294967295 command paste\n"
            "t=4294967295 command undo\n"
            "t=4294967295 command redo\n"
            "t=4294967295 command close\n"
            "t=4294967295 command minimize\n"
            "t=4294967295 command maximize\n");
}

TEST_F(TraceSinkTest, TheVirtualCursorIsClampedAndReadsPrintNothing) {
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{512, 384}));
  // Both ends of the clamp in one call: x 2000 becomes 1023, the last column of a 1024-wide
  // screen, and y -5 becomes 0. The printed line shows the clamped values, not the requested ones.
  sink.SetCursorPos(2000, -5, CursorMoveKind::kRelative);
  EXPECT_EQ(sink.GetCursorPos(), (CursorPos{1023, 0}));
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal. The
  // two extremes clamp to 0 and 767.
  sink.SetCursorPos(-2147483647 - 1, 2147483647, CursorMoveKind::kAbsolute);
  sink.SetCursorPos(10, 10, CursorMoveKind::kAbsolute);
  sink.SetCursorPos(10, 10, CursorMoveKind::kAbsolute);  // every set prints, changed or not
  sink.Flush();
  EXPECT_EQ(out.str(),
            "t=1234 cursor 1023 0\n"
            "t=1234 cursor 0 767\n"
            "t=1234 cursor 10 10\n"
            "t=1234 cursor 10 10\n");

  std::ostringstream other;
  // A zero or negative screen size must still give a valid position, so the cursor ends up at 0,
  // 0.
  TraceSink small(other, clock, 0, -3, {5, 5});
  EXPECT_EQ(small.GetCursorPos(), (CursorPos{0, 0}));
  // The starting position is clamped like any later one: -1 becomes 0, and 70 becomes 49 on a
  // screen 50 high.
  TraceSink offScreen(other, clock, 100, 50, {-1, 70});
  EXPECT_EQ(offScreen.GetCursorPos(), (CursorPos{0, 49}));
  EXPECT_TRUE(other.str().empty());
}

// Counts how often the stream is flushed.
class SyncCounter : public std::stringbuf {
 public:
  int syncs = 0;

 protected:
  // Flushing an ostream ends up in its buffer's sync, so counting here sees each flush that
  // reaches the stream. The base call keeps the normal stringbuf behaviour.
  int sync() override {
    ++syncs;
    return std::stringbuf::sync();
  }
};

TEST(TraceSinkFlushTest, ARealTimeTraceFlushesEveryTickASimulationDoesNot) {
  ManualClock clock;
  SyncCounter live;
  std::ostream liveOut(&live);
  TraceSink liveSink(liveOut, clock, 10, 10, {0, 0});
  SyncCounter batch;
  std::ostream batchOut(&batch);
  TraceSink batchSink(batchOut, clock, 10, 10, {0, 0}, /*flushEveryTick=*/false);
  for (TraceSink* sink : {&liveSink, &batchSink}) {
    sink->Key(1, 2, true);
    sink->Flush();
    sink->Flush();
  }
  // One key line and two flushes give exactly two syncs, so printing a line does not flush by
  // itself.
  EXPECT_EQ(live.syncs, 2);
  EXPECT_EQ(batch.syncs, 0);
  EXPECT_EQ(batch.str(), "t=0 key down 0x01 0x02\n");
}

TEST(TraceHostTest, TrayLinesAndASilentFatalError) {
  std::ostringstream out;
  ManualClock clock{20};
  TraceHost host(out, clock);
  host.UpdateTrayIcon(true);
  clock.Set(60);
  host.UpdateTrayIcon(false);
  EXPECT_EQ(host.Fatal(), std::nullopt);
  // The error is only kept for the caller to fetch; the output compared below holds nothing but
  // the two tray lines.
  host.ReportFatalError(FatalError::kControllerInit);
  EXPECT_EQ(host.Fatal(), std::optional<FatalError>(FatalError::kControllerInit));
  EXPECT_EQ(out.str(), "t=20 tray connected\nt=60 tray disconnected\n");
}

}  // namespace
}  // namespace quillaro
