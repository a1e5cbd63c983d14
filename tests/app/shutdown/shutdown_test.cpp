// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The parts of the shutdown shared by every mode: the stop signals, the fatal error's
// texts, and the exit statuses as the manual page states them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shutdown/exit_status.h"
#include "app/shutdown/fatal_error_report.h"
#include "app/shutdown/stop_signals.h"

namespace quillaro {
namespace {

void (*Disposition(int signal))(int) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

bool InTable(int signal) {
  const std::vector<int>& table = StopSignals::Handled();
  return std::find(table.begin(), table.end(), signal) != table.end();
}

// Every signal of the system is accounted for: either the table ends the program on it,
// or it is one of those that must keep another disposition. A signal that ends a process
// by default and is in neither list would end the program without its shutdown.
TEST(StopSignals, TheTableTakesEverySignalThatWouldEndTheProgramAndCanBeHandled) {
  const std::set<int> elsewhere = {
      SIGPIPE,                                                        // ignored
      SIGKILL, SIGSTOP,                                               // cannot be caught
      SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,   SIGABRT, SIGTRAP, SIGSYS,  // crashes
      SIGCHLD, SIGCONT, SIGURG,  SIGWINCH,                            // ignored by default
      SIGTSTP, SIGTTIN, SIGTTOU,                                      // stop by default
  };
  sigset_t all;
  sigfillset(&all);  // without the C library's own real-time signals
  std::set<int> seen;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (sigismember(&all, signal) != 1) {
      EXPECT_FALSE(InTable(signal)) << "the C library's own signal " << signal;
      continue;
    }
    EXPECT_NE(InTable(signal), elsewhere.count(signal) == 1) << StopSignals::Name(signal);
    EXPECT_TRUE(seen.insert(signal).second);
  }
  for (int signal : {SIGPROF, SIGIO, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX}) {
    EXPECT_TRUE(InTable(signal)) << StopSignals::Name(signal);
  }
  EXPECT_EQ(StopSignals::Handled().size(),
            std::set<int>(StopSignals::Handled().begin(), StopSignals::Handled().end()).size());
  EXPECT_EQ(StopSignals::Name(SIGRTMIN), "SIGRTMIN");
  EXPECT_EQ(StopSignals::Name(SIGRTMIN + 2), "SIGRTMIN+2");
  EXPECT_EQ(StopSignals::Name(SIGSTKFLT), "SIGSTKFLT");
}

TEST(StopSignals, EveryHandledSignalArrivesAsAStopAndSigpipeIsIgnored) {
  {
    StopSignals stop;
    ASSERT_TRUE(stop.Installed()) << stop.Error();
    for (int signal : StopSignals::Handled()) {
      ::raise(signal);  // handled before raise returns: the process is still here
      EXPECT_EQ(stop.Take(), signal) << StopSignals::Name(signal);
      EXPECT_EQ(stop.Take(), -1);
    }
    ::raise(SIGPIPE);
    EXPECT_EQ(stop.Take(), -1);
    stop.Wake();
    EXPECT_EQ(stop.Wait(), StopSignals::kWoken);
    // The display's loss arrives once, however many threads notice it.
    stop.DisplayLost();
    stop.DisplayLost();
    EXPECT_EQ(stop.Take(), StopSignals::kDisplayLost);
    EXPECT_EQ(stop.Take(), -1);

    StopSignals second;
    EXPECT_FALSE(second.Installed());
  }
  // Everything as it was.
  for (int signal : StopSignals::Handled()) EXPECT_EQ(Disposition(signal), SIG_DFL) << signal;
  EXPECT_EQ(Disposition(SIGPIPE), SIG_DFL);
}

TEST(StopSignals, ASignalThatArrivedWhileBlockedIsTakenOnceInstalled) {
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &term, &old);
  ::raise(SIGTERM);  // pending: the default action would end the test
  {
    StopSignals stop;
    EXPECT_EQ(stop.Wait(), SIGTERM);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TEST(FatalErrorText, TheLinuxTextsNameWhatCanBeWrongThereAndKeepTheFirstSentence) {
  for (FatalError error :
       {FatalError::kControllerSystemInit, FatalError::kTimerInit, FatalError::kControllerInit}) {
    const std::string windows(FatalErrorText(error, FatalTextSet::kWindows));
    const std::string linux(FatalErrorText(error, FatalTextSet::kLinux));
    for (const std::string& text : {windows, linux}) {
      // "Sorry, ... so the application ends.", an empty line, one line of advice.
      EXPECT_EQ(text.rfind("申し訳ありませんが", 0), 0u) << text;
      EXPECT_NE(text.find("ため\r\nアプリケーションを終了します。\r\n\r\n"), std::string::npos)
          << text;
    }
    EXPECT_EQ(linux.find("DirectX"), std::string::npos);
    EXPECT_EQ(linux.find("DirectInput"), std::string::npos);
    EXPECT_EQ(linux.find("マルチメディアタイマー"), std::string::npos);
    if (error != FatalError::kTimerInit) {
      EXPECT_NE(linux.find("/dev/input"), std::string::npos) << linux;
      EXPECT_NE(linux.find("権限"), std::string::npos) << linux;  // permissions
      EXPECT_NE(windows.find("最新のDirectXをインストールすれば直る場合もあります。"),
                std::string::npos);
    }
    EXPECT_EQ(FatalErrorText(error), linux);
  }
}

TEST(FatalErrorLatch, KeepsOnlyTheFirstError) {
  FatalErrorLatch latch;
  EXPECT_FALSE(latch.Get().has_value());
  EXPECT_TRUE(latch.Set(FatalError::kControllerInit));
  EXPECT_FALSE(latch.Set(FatalError::kTimerInit));
  EXPECT_EQ(latch.Get(), FatalError::kControllerInit);
}

// The manual page's EXIT STATUS section states the statuses the program uses.
TEST(ExitStatus, TheManualPageAgreesWithTheProgram) {
  std::ifstream in(std::string(QUILLARO_SOURCE_DIR) + "/resources/quillaro.1.in");
  ASSERT_TRUE(in) << "no manual page";
  std::stringstream text;
  text << in.rdbuf();
  const std::string page = text.str();
  const std::size_t section = page.find(".SH EXIT STATUS\n");
  ASSERT_NE(section, std::string::npos);
  const std::size_t end = page.find(".SH", section + 1);
  const std::string status = page.substr(section, end - section);
  EXPECT_NE(status.find(std::to_string(kExitOk) + " on success"), std::string::npos) << status;
  EXPECT_NE(status.find(std::to_string(kExitFailure) + " after a fatal controller error"),
            std::string::npos)
      << status;
  EXPECT_NE(status.find(std::to_string(kExitBadUsage) + " on a bad command line"),
            std::string::npos)
      << status;
}

}  // namespace
}  // namespace quillaro
