// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/trace/trace_sink.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <string_view>

namespace quillaro {

namespace {

// One trace line, built in place without allocating.
class Line {
 public:
  // Each line opens with its time stamp and no trailing space; Word and Hex put the separating
  // space in front of what they add.
  explicit Line(std::uint32_t t) {
    Text("t=");
    Number(t);
  }
  // Copies only what still fits, so size_ never passes the end of the buffer and surplus text is
  // cut.
  Line& Text(std::string_view text) {
    const std::size_t n = std::min(text.size(), sizeof buffer_ - size_);
    std::copy_n(text.data(), n, buffer_ + size_);
    size_ += n;
    return *this;
  }
  Line& Word(std::string_view text) { return Text(" ").Text(text); }
  // The 64-bit parameter takes unsigned times and signed coordinates alike without changing their
  // value. to_chars writes a minus itself, so only the plus is added here: 120 gives +120, 0 gives
  // +0, -60 stays -60.
  Line& Number(std::int64_t value, bool withSign = false) {
    if (withSign && value >= 0) Text("+");
    const auto result = std::to_chars(buffer_ + size_, buffer_ + sizeof buffer_, value);
    size_ = static_cast<std::size_t>(result.ptr - buffer_);
    return *this;
  }
  // Brings its own leading space: 0x1B splits into 1 and 11, which gives " 0x1B".
  Line& Hex(std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char text[] = {' ', '0', 'x', kDigits[value >> 4], kDigits[value & 0xF]};
    return Text(std::string_view(text, sizeof text));
  }
  void WriteTo(std::ostream& out) {
    Text("\n");
    out.write(buffer_, static_cast<std::streamsize>(size_));
  }

 private:
  // Starts uninitialised; only the first size_ bytes count. The longest line built here, a mouse
  // or wheel line with ten-digit numbers, takes 55 characters with its newline.
  char buffer_[96];
  std::size_t size_ = 0;
};

std::string_view MouseButtonWord(SinkMouseButton button) {
  switch (button) {
    case SinkMouseButton::kLeft:
      return "left";
    case SinkMouseButton::kRight:
      return "right";
    case SinkMouseButton::kMiddle:
      return "middle";
  }
  // Reached only by a value outside the enumerators above.
  return "?";
}

std::string_view CommandWord(WindowCommand command) {
  switch (command) {
    case WindowCommand::kCut:
      return "cut";
    case WindowCommand::kCopy:
      return "copy";
    case WindowCommand::kPaste:
      return "paste";
    case WindowCommand::kUndo:
      return "undo";
    case WindowCommand::kRedo:
      return "redo";
    case WindowCommand::kClose:
      return "close";
    case WindowCommand::kMinimize:
      return "minimize";
    case WindowCommand::kMaximize:
      return "maximize";
  }
  return "?";
}

}  // namespace

// The size is raised to at least 1 before the cursor is clamped, because std::clamp needs an upper
// bound that is not below 0. A width of 0 becomes 1 and leaves x = 0 as the only column.
TraceSink::TraceSink(std::ostream& out, const Clock& clock, std::int32_t width, std::int32_t height,
                     CursorPos start, bool flushEveryTick)
    : out_(out),
      clock_(clock),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cursor_{std::clamp(start.x, 0, width_ - 1), std::clamp(start.y, 0, height_ - 1)},
      flushEveryTick_(flushEveryTick) {}

// Prints nx and ny as they come; the virtual cursor does not move.
void TraceSink::MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) {
  Line(clock_.Now())
      .Word("mouse")
      .Word(MouseButtonWord(button))
      .Word(down ? "down" : "up")
      .Text(" ")
      .Number(nx)
      .Text(" ")
      .Number(ny)
      .WriteTo(out_);
}

void TraceSink::Key(std::uint8_t vk, std::uint8_t scan, bool down) {
  Line(clock_.Now()).Word("key").Word(down ? "down" : "up").Hex(vk).Hex(scan).WriteTo(out_);
}

// Stores the clamped position first and prints that, so the trace agrees with later cursor reads:
// on a width of 1920, x = 2000 is kept and printed as 1919.
void TraceSink::SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind) {
  cursor_ = {std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)};
  Line(clock_.Now())
      .Word("cursor")
      .Text(" ")
      .Number(cursor_.x)
      .Text(" ")
      .Number(cursor_.y)
      .WriteTo(out_);
}

void TraceSink::Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) {
  Line(clock_.Now())
      .Word("wheel")
      .Text(" ")
      .Number(distance, /*withSign=*/true)
      .Text(" ")
      .Number(x)
      .Text(" ")
      .Number(y)
      .WriteTo(out_);
}

void TraceSink::VScroll(bool pageDown, std::int32_t, std::int32_t) {
  Line(clock_.Now()).Word("vscroll").Word(pageDown ? "pagedown" : "pageup").WriteTo(out_);
}

void TraceSink::Command(WindowCommand command) {
  Line(clock_.Now()).Word("command").Word(CommandWord(command)).WriteTo(out_);
}

void TraceSink::Flush() {
  if (flushEveryTick_) out_.flush();
}

void TraceHost::UpdateTrayIcon(bool connected) {
  Line(clock_.Now()).Word("tray").Word(connected ? "connected" : "disconnected").WriteTo(out_);
}

// A later report replaces an earlier one.
void TraceHost::ReportFatalError(FatalError error) {
  fatal_.store(static_cast<int>(error));
}

// Loads the value once, so the test and the cast see the same report. Negative means none yet, so
// FatalError's values must not be negative.
std::optional<FatalError> TraceHost::Fatal() const {
  const int value = fatal_.load();
  if (value < 0) return std::nullopt;
  return static_cast<FatalError>(value);
}

}  // namespace quillaro
