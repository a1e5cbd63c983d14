// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/uinput/event_writer.h"

#include <linux/input.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillaro {

void EventWriter::Emit(std::uint16_t type, std::uint16_t code, std::int32_t value) {
  // A step never needs more than a few events; should one ever outgrow the buffer, its
  // first part goes out early rather than being dropped.
  if (count_ == pending_.size()) WritePending();
  pending_[count_++] = InputEvent{type, code, value};
}

void EventWriter::Report() {
  Emit(EV_SYN, SYN_REPORT, 0);
  WritePending();
}

void EventWriter::WritePending() {
  std::array<input_event, std::tuple_size_v<decltype(pending_)>> records;
  std::memset(records.data(), 0, sizeof(records));
  for (std::size_t i = 0; i < count_; ++i) {
    records[i].type = pending_[i].type;
    records[i].code = pending_[i].code;
    records[i].value = pending_[i].value;
  }
  const char* data = reinterpret_cast<const char*>(records.data());
  std::size_t left = count_ * sizeof(input_event);
  count_ = 0;
  while (left > 0) {
    ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      lastError_ = errno;
      return;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace quillaro
