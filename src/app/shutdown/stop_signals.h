// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The signals that end the program, taken to its one shutdown path. Shared by the desktop
// program (through a socket notifier on WakeFd) and the headless mode (through Wait).
//
// Every terminating signal that a program can handle safely ends it cleanly, so that the
// held outputs are released: SIGINT and SIGTERM, SIGHUP (the terminal closed, the ssh
// session dropped), SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGXFSZ and
// SIGPWR. SIGPIPE is ignored, so that a closed standard error never ends the program (the
// write fails instead). The crash signals (SIGSEGV, SIGABRT, SIGBUS, ...) and SIGKILL
// cannot be handled safely; the X11 output's guardian covers those ends.
//
// The handlers only write the signal's number to a pipe; the thread that owns the
// shutdown reads it. At most one StopSignals exists at a time.
#pragma once

#include <string>
#include <vector>

namespace quillaro {

class StopSignals {
 public:
  // Installs the handlers, ignores SIGPIPE and unblocks the handled signals in the calling
  // thread, so that a signal that arrived while they were blocked is taken now.
  StopSignals();
  // Restores the dispositions and the calling thread's mask as they were.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool Installed() const { return installed_; }
  const std::string& Error() const { return error_; }

  // The signals handled here, in a fixed order.
  static const std::vector<int>& Handled();

  // Readable while something has arrived.
  int WakeFd() const { return fds_[0]; }
  // Wakes the owner without a signal (reads as 0). Any thread; async-signal-safe.
  void Wake();
  // The next arrival: a signal number, 0 for a Wake, -1 when nothing is pending. Never
  // blocks.
  int Take();
  // Blocks until something arrives and returns it as Take does.
  int Wait();

 private:
  int fds_[2] = {-1, -1};
  bool installed_ = false;
  std::string error_;
  struct Saved;
  Saved* saved_ = nullptr;
};

}  // namespace quillaro
