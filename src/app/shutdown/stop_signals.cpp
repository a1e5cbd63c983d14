// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/shutdown/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace quillaro {

namespace {

// The writing end of the pipe, for the handler.
std::atomic<int> g_wakeFd{-1};

extern "C" void OnStopSignal(int signal) {
  // The handler can interrupt code between a failed call and its look at errno, and the write
  // below may change errno, so the old value is put back at the end.
  const int savedErrno = errno;
  const int fd = g_wakeFd.load();
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

// What the destructor puts back; actions[i] belongs to Handled()[i], so both loops must run in
// that same order.
struct StopSignals::Saved {
  std::vector<struct sigaction> actions;
  struct sigaction pipe {};
  sigset_t mask{};
};

const std::vector<int>& StopSignals::Handled() {
  static const std::vector<int> signals = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR};
  return signals;
}

StopSignals::StopSignals() {
  if (g_wakeFd.load() >= 0) {
    error_ = "the stop signals are already taken";
    return;
  }
  // Non-blocking at both ends: a full pipe cannot hold up the handler, and Take gets an error from
  // an empty one and returns -1.
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = std::strerror(errno);
    fds_[0] = fds_[1] = -1;
    return;
  }
  // Stored before the first handler goes in, so a signal that arrives at once already finds the
  // pipe.
  g_wakeFd.store(fds_[1]);
  saved_ = new Saved;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigset_t handled;
  sigemptyset(&handled);
  for (int signal : Handled()) {
    struct sigaction old {};
    ::sigaction(signal, &action, &old);
    saved_->actions.push_back(old);
    sigaddset(&handled, signal);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved_->pipe);
  ::pthread_sigmask(SIG_UNBLOCK, &handled, &saved_->mask);
  installed_ = true;
}

StopSignals::~StopSignals() {
  if (installed_) {
    ::pthread_sigmask(SIG_SETMASK, &saved_->mask, nullptr);
    for (std::size_t i = 0; i < Handled().size(); ++i) {
      ::sigaction(Handled()[i], &saved_->actions[i], nullptr);
    }
    ::sigaction(SIGPIPE, &saved_->pipe, nullptr);
    // Comes after the old dispositions are back and before the pipe is closed; it also lets
    // another StopSignals be constructed.
    g_wakeFd.store(-1);
  }
  delete saved_;
  for (int fd : fds_) {
    if (fd >= 0) ::close(fd);
  }
}

void StopSignals::Wake() {
  OnStopSignal(0);
}

int StopSignals::Take() {
  unsigned char byte = 0;
  for (;;) {
    const ssize_t n = ::read(fds_[0], &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

int StopSignals::Wait() {
  for (;;) {
    const int got = Take();
    if (got >= 0) return got;
    // A handler ends poll early even with SA_RESTART; the next round then reads the byte, 15 for
    // SIGTERM.
    pollfd wait{fds_[0], POLLIN, 0};
    ::poll(&wait, 1, -1);
  }
}

}  // namespace quillaro
