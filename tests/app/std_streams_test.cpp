// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The standard streams made on first use write where std::cout and std::cerr would, in the
// same order.
#include "app/std_streams.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace quillaro {
namespace {

// Runs `write` in a child whose standard output and standard error both go into one pipe
// (standard output then buffered by stdio, as it is for any pipe); what came through.
template <typename Write>
std::string Captured(Write write) {
  int fds[2];
  if (::pipe(fds) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    write();
    std::exit(0);  // stdio's buffers flushed on the way out
  }
  ::close(fds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

TEST(StdStreams, KeepTheOrderOfEverythingWrittenToStdoutAndStderr) {
  // Standard error flushes standard output first; standard output reaches stdio at once,
  // so that text printed through stdio around it stays in order.
  EXPECT_EQ(Captured([] {
              StandardOutput() << "trace " << 1 << '\n';
              StandardError() << "error\n";
              std::fputs("stdio\n", stdout);
              StandardOutput() << "trace 2\n";
            }),
            "trace 1\nerror\nstdio\ntrace 2\n");
  // A write error reaches the stream's state.
  EXPECT_EQ(Captured([] {
              std::FILE* full = std::freopen("/dev/full", "w", stdout);
              StandardOutput() << "lost\n" << std::flush;
              std::fprintf(stderr, "%s",
                           full != nullptr && StandardOutput().bad() ? "bad" : "good");
              std::_Exit(0);  // nothing left for stdio to write at exit
            }),
            "bad");
}

}  // namespace
}  // namespace quillaro
