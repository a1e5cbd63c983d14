// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Writes kernel input events to a descriptor: a uinput device in the program, a pipe in
// the tests. Events are gathered per logical step and written together with the
// SYN_REPORT that ends the step, so a reader never sees half a step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillaro {

// One event as the kernel's input_event carries it, without the time (the kernel stamps
// events written to uinput itself).
struct InputEvent {
  std::uint16_t type = 0;
  std::uint16_t code = 0;
  std::int32_t value = 0;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class EventWriter {
 public:
  // `fd` stays owned by the caller and must outlive the writer.
  explicit EventWriter(int fd) : fd_(fd) {}

  // Adds one event to the current step.
  void Emit(std::uint16_t type, std::uint16_t code, std::int32_t value);
  // Ends the step with SYN_REPORT and writes it. Write failures are not reported to the
  // caller (synthesized input is fire-and-forget); LastError keeps the latest one.
  void Report();

  // errno of the latest failed write; 0 while every write went through.
  int LastError() const { return lastError_; }

 private:
  void WritePending();

  int fd_;
  std::array<InputEvent, 8> pending_{};
  std::size_t count_ = 0;
  int lastError_ = 0;
};

}  // namespace quillaro
