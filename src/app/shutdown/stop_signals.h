// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The signals that end the program, taken to its one shutdown path. Shared by the desktop
// program (through a socket notifier on WakeFd) and the headless mode (through Wait).
//
// One table (Handled) holds every signal whose default action ends the process and that
// can be handled without harm: the terminal's and the session's (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT), the user's (SIGUSR1, SIGUSR2), the timers' and limits' (SIGALRM, SIGVTALRM,
// SIGPROF, SIGXCPU, SIGXFSZ), SIGIO, SIGPWR, SIGSTKFLT, and every real-time signal from
// SIGRTMIN to SIGRTMAX (the C library keeps the two below SIGRTMIN for itself; SIGRTMIN
// is taken when the table is first asked for, as it is known only at run time). SIGPIPE
// is ignored, so that a closed standard error never ends the program (the write fails
// instead). Left at their defaults: the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP, SIGSYS), which the sanitizers and debuggers use and after which
// nothing can be trusted, and SIGKILL and SIGSTOP, which no program can catch; the X11
// output's guardian releases what was held after those ends.
//
// The handlers only write the signal's number to a pipe; the thread that owns the
// shutdown reads it. At most one StopSignals exists at a time.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace quillaro {

// The line the program ends with when its display has gone, in every mode.
inline constexpr const char* kDisplayClosedLine = "quillaro: the X display closed";

class StopSignals {
 public:
  // What Take returns besides a signal number.
  static constexpr int kWoken = 0;          // Wake()
  static constexpr int kDisplayLost = 255;  // DisplayLost(); no signal has this number

  // Installs the handlers, ignores SIGPIPE and unblocks the handled signals in the calling
  // thread, so that a signal that arrived while they were blocked is taken now.
  StopSignals();
  // Restores the dispositions and the calling thread's mask as they were.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool Installed() const { return installed_; }
  const std::string& Error() const { return error_; }

  // The signals handled here, in a fixed order: the named ones, then SIGRTMIN..SIGRTMAX.
  static const std::vector<int>& Handled();
  // "SIGTERM", "SIGRTMIN+3", ...; for messages and tests.
  static std::string Name(int signal);

  // Readable while something has arrived.
  int WakeFd() const { return fds_[0]; }
  // Wakes the owner without a signal (reads as kWoken). Any thread; async-signal-safe.
  void Wake();
  // The display the program works on has gone: the owner ends the program. Only the first
  // call of a StopSignals arrives (reads as kDisplayLost); any thread; async-signal-safe.
  void DisplayLost();
  // The next arrival: a signal number, kWoken or kDisplayLost, -1 when nothing is
  // pending. Never blocks.
  int Take();
  // Blocks until something arrives and returns it as Take does.
  int Wait();

 private:
  int fds_[2] = {-1, -1};
  bool installed_ = false;
  std::atomic<bool> displayLost_{false};
  std::string error_;
  struct Saved;
  Saved* saved_ = nullptr;
};

}  // namespace quillaro
