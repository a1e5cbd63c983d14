// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The guardian against a real X server (run through with-xvfb.sh): a process holding a
// mouse button and a key through the X11 sink ends in every way a process can end, and
// afterwards the server reports nothing of it down, while what another client holds
// stays down.
#include "platform/x11/x11_guardian.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/x11/x11_output_sink.h"
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

namespace quillaro {
namespace {

constexpr unsigned kKeyA = 38;      // the X key code of the A key (virtual key 0x41)
constexpr unsigned kOtherKey = 39;  // held by the test's own client
constexpr auto kReleaseDeadline = std::chrono::seconds(5);

// What the server says is down.
struct Down {
  bool button1 = false;
  bool keyA = false;
  bool otherKey = false;
};

Down Query(Display* display) {
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int wx = 0;
  int wy = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
  char keys[32];
  XQueryKeymap(display, keys);
  const auto bit = [&keys](unsigned code) { return (keys[code / 8] >> (code % 8)) & 1; };
  return {(mask & Button1Mask) != 0, bit(kKeyA) != 0, bit(kOtherKey) != 0};
}

enum class End { kSigkill, kSigterm, kSighupToTheGroup, kAbort, kSegfault, kExitWithoutRelease };

const char* EndName(End end) {
  switch (end) {
    case End::kSigkill:
      return "SIGKILL";
    case End::kSigterm:
      return "SIGTERM (default action)";
    case End::kSighupToTheGroup:
      return "SIGHUP to the process group";
    case End::kAbort:
      return "abort";
    case End::kSegfault:
      return "segmentation fault";
    case End::kExitWithoutRelease:
      return "_exit without releasing";
  }
  return "?";
}

// The holding process: presses the left button and A through the sink, reports the
// guardian's pid, then ends as told.
[[noreturn]] void Holder(int report, int command) {
  ::setpgid(0, 0);  // its own group, as a program started from a shell has
  std::string error;
  std::ostringstream notes;
  std::unique_ptr<X11OutputSink> sink = X11OutputSink::Create(nullptr, error, notes);
  if (!sink) ::_exit(3);
  sink->MouseButton(SinkMouseButton::kLeft, true, 0, 0);
  sink->Key(0x41, 0x1E, true);
  sink->Flush();
  const int guardian = sink->GuardianPid();
  if (::write(report, &guardian, sizeof guardian) != sizeof guardian) ::_exit(4);
  char what = 0;
  if (::read(command, &what, 1) != 1) ::_exit(5);
  if (what == 'a') std::abort();
  if (what == 's') {
    static int* volatile nowhere = nullptr;
    *nowhere = 1;
  }
  if (what == 'x') ::_exit(0);
  for (;;) ::pause();
}

class X11GuardianTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "needs an X display: run through tests/support/with-xvfb.sh";
    // Orphaned guardians come to this process, so that their exit can be seen.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  bool WaitUntilReleased() {
    const auto deadline = std::chrono::steady_clock::now() + kReleaseDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      const Down down = Query(display_);
      if (!down.button1 && !down.keyA) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Whether the process exits within the deadline, and with status 0.
  static bool ExitsCleanly(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kReleaseDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (done < 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static long ContextSwitches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    long total = 0;
    while (std::getline(status, line)) {
      if (line.find("ctxt_switches:") != std::string::npos) {
        total += std::atol(line.substr(line.find(':') + 1).c_str());
      }
    }
    return total;
  }

  Display* display_ = nullptr;
};

TEST_F(X11GuardianTest, NothingTheProgramHeldStaysDownAfterAnyEnd) {
  // Another client holds a key of its own on the same XTest device.
  XTestFakeKeyEvent(display_, kOtherKey, True, CurrentTime);
  XSync(display_, False);

  for (const End end : {End::kSigkill, End::kSigterm, End::kSighupToTheGroup, End::kAbort,
                        End::kSegfault, End::kExitWithoutRelease}) {
    SCOPED_TRACE(EndName(end));
    int report[2];
    int command[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(command), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) Holder(report[1], command[0]);
    ::close(report[1]);
    ::close(command[0]);
    // A failed assertion must not leave the holder running.
    struct Reaper {
      pid_t pid;
      ~Reaper() {
        if (::waitpid(pid, nullptr, WNOHANG) == 0) {
          ::kill(pid, SIGKILL);
          ::waitpid(pid, nullptr, 0);
        }
      }
    } reaper{holder};

    int guardian = -1;
    ASSERT_EQ(::read(report[0], &guardian, sizeof guardian), static_cast<ssize_t>(sizeof guardian));
    ASSERT_GT(guardian, 0);
    XSync(display_, False);
    const Down held = Query(display_);
    EXPECT_TRUE(held.button1);
    EXPECT_TRUE(held.keyA);

    // Waiting costs the guardian nothing: once it has set itself up, it does not run at all.
    long before = ContextSwitches(guardian);
    for (int settle = 0; settle < 40; ++settle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const long now = ContextSwitches(guardian);
      if (now == before) break;
      before = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ContextSwitches(guardian), before);

    switch (end) {
      case End::kSigkill:
        ::kill(holder, SIGKILL);
        break;
      case End::kSigterm:
        ::kill(holder, SIGTERM);
        break;
      case End::kSighupToTheGroup:
        ::kill(-holder, SIGHUP);
        break;
      case End::kAbort:
        ASSERT_EQ(::write(command[1], "a", 1), 1);
        break;
      case End::kSegfault:
        ASSERT_EQ(::write(command[1], "s", 1), 1);
        break;
      case End::kExitWithoutRelease:
        ASSERT_EQ(::write(command[1], "x", 1), 1);
        break;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WaitUntilReleased()) << "still down after the program's end";
    EXPECT_TRUE(ExitsCleanly(guardian)) << "the guardian did not exit";
    EXPECT_TRUE(Query(display_).otherKey) << "the guardian released another client's key";
    ::close(report[0]);
    ::close(command[1]);
  }
  XTestFakeKeyEvent(display_, kOtherKey, False, CurrentTime);
  XSync(display_, False);
}

TEST_F(X11GuardianTest, ANormalEndLeavesTheGuardianNothingToDoAndEndsIt) {
  std::string error;
  std::ostringstream notes;
  auto sink = X11OutputSink::Create(nullptr, error, notes);
  ASSERT_NE(sink, nullptr) << error;
  EXPECT_EQ(notes.str(), "");
  const pid_t guardian = sink->GuardianPid();
  ASSERT_GT(guardian, 0);
  sink->Key(0x41, 0x1E, true);
  sink->Key(0x41, 0x1E, false);
  sink->Flush();
  sink.reset();  // waits for the guardian
  EXPECT_NE(::kill(guardian, 0), 0);
  EXPECT_FALSE(Query(display_).keyA);
}

}  // namespace
}  // namespace quillaro
