// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The trace output: one text line per output call, stamped with the clock's time, on a
// stream. The simulation prints it on virtual time; the headless mode on real time.
//
//   t=<ms> mouse <left|right|middle> <down|up> <nx> <ny>
//   t=<ms> key <down|up> <vk> <scan>          (0x and two upper-case hex digits)
//   t=<ms> cursor <x> <y>                     (a cursor set, after clamping)
//   t=<ms> wheel <distance> <x> <y>           (with its sign: +120, -60, +0)
//   t=<ms> vscroll <pagedown|pageup>
//   t=<ms> command <cut|copy|paste|undo|redo|close|minimize|maximize>
//   t=<ms> tray <connected|disconnected>      (TraceHost)
//
// Cursor reads print nothing. The sink keeps a virtual cursor on a screen of the given
// size; every set is clamped to 0..W-1, 0..H-1 as a real display clamps it.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "engine/clock.h"
#include "engine/engine_host.h"
#include "engine/output_sink.h"

namespace quillaro {

class TraceSink final : public OutputSink {
 public:
  // `start` is clamped to the screen like any set. Width and height below 1 count as 1.
  // With `flushEveryTick` the stream is flushed at the end of every processed tick, so a
  // trace on real time shows each tick's lines at once; a simulation, which prints all at
  // once, leaves it to the stream.
  TraceSink(std::ostream& out, const Clock& clock, std::int32_t width, std::int32_t height,
            CursorPos start, bool flushEveryTick = true);

  void MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) override;
  void Key(std::uint8_t vk, std::uint8_t scan, bool down) override;
  CursorPos GetCursorPos() override { return cursor_; }
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) override;
  void Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) override;
  void VScroll(bool pageDown, std::int32_t x, std::int32_t y) override;
  void Command(WindowCommand command) override;
  void Flush() override;

  CursorPos Cursor() const { return cursor_; }

 private:
  std::ostream& out_;
  const Clock& clock_;
  std::int32_t width_;
  std::int32_t height_;
  CursorPos cursor_;
  bool flushEveryTick_;
};

// The tray lines of the trace. A fatal error prints nothing (it is not part of the trace);
// the caller asks Fatal() and reports it its own way.
class TraceHost final : public EngineHost {
 public:
  TraceHost(std::ostream& out, const Clock& clock) : out_(out), clock_(clock) {}

  void UpdateTrayIcon(bool connected) override;
  void ReportFatalError(FatalError error) override;
  std::optional<FatalError> Fatal() const;

 private:
  std::ostream& out_;
  const Clock& clock_;
  std::atomic<int> fatal_{-1};
};

}  // namespace quillaro
