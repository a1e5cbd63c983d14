// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Reading back what a sink wrote: input_event records decoded from a pipe.
#pragma once

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace quillaro::testing {

struct Ev {
  int type;
  int code;
  int value;
  friend bool operator==(const Ev&, const Ev&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Ev& e) {
    return out << "{" << e.type << "," << e.code << "," << e.value << "}";
  }
};

inline Ev Key(int code, int value) {
  return {EV_KEY, code, value};
}
inline Ev Rel(int code, int value) {
  return {EV_REL, code, value};
}
inline Ev Abs(int code, int value) {
  return {EV_ABS, code, value};
}
inline constexpr Ev kSyn{EV_SYN, SYN_REPORT, 0};

// A pipe whose write end stands in for a uinput descriptor. Drain() returns every record
// written since the last call; a partial record is a test failure.
class EventPipe {
 public:
  EventPipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~EventPipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  EventPipe(const EventPipe&) = delete;
  EventPipe& operator=(const EventPipe&) = delete;

  int writeFd() const { return fds_[1]; }

  std::vector<Ev> Drain() {
    std::vector<Ev> events;
    input_event record{};
    for (;;) {
      ssize_t n = ::read(fds_[0], &record, sizeof(record));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (n != static_cast<ssize_t>(sizeof(record))) throw std::runtime_error("partial record");
      events.push_back({record.type, record.code, record.value});
    }
    return events;
  }

 private:
  int fds_[2];
};

}  // namespace quillaro::testing
