// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The window in front as the Windows watch reports it: another program's window with its
// executable's name, again when it comes back in front after one of the test's own, and
// the test's own window marked as its own.
#include "platform/win32/win32_foreground_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_window.h"

namespace quillaro {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool IsNotepad(const ForegroundWindow& w) {
  return !w.programs.empty() && Lower(w.programs.front()) == "notepad.exe";
}

class Win32ForegroundWatchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (process_.hProcess == nullptr) return;
    ::TerminateProcess(process_.hProcess, 0);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  // Handles messages until a report matches (or 5 s passed).
  std::optional<ForegroundWindow> WaitFor(bool (*match)(const ForegroundWindow&)) {
    for (int i = 0; i < 500; ++i) {
      for (const ForegroundWindow& w : reports) {
        if (match(w)) return w;
      }
      window.Pump();
      ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
    }
    return std::nullopt;
  }

  std::vector<ForegroundWindow> reports;
  Win32ForegroundWatch watch{[this](const ForegroundWindow& w) { reports.push_back(w); }};
  test::TestWindow window;
  PROCESS_INFORMATION process_{};
};

TEST_F(Win32ForegroundWatchTest, ReportsAnotherProgramEachTimeItComesInFront) {
  ASSERT_TRUE(watch.Supported());
  ASSERT_TRUE(window.Ok()) << "no window: is there an X display?";
  // A second watch in the process is refused rather than taking the hooks over.
  EXPECT_FALSE(Win32ForegroundWatch([](const ForegroundWindow&) {}).Supported());

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  wchar_t command[] = L"notepad.exe";
  ASSERT_TRUE(::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process_));
  const std::optional<ForegroundWindow> other = WaitFor(IsNotepad);
  ASSERT_TRUE(other.has_value());
  EXPECT_FALSE(other->own);
  EXPECT_NE(other->title, "");
  HWND notepad = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(other->id));
  EXPECT_EQ(::GetAncestor(notepad, GA_ROOT), notepad);

  // Back from one of the program's own windows, the same window is reported again (what
  // picking a window in the settings relies on).
  // Wine's desktop may drop the focus of a switch made while it still settles the one
  // before: the round is made again until the return is reported.
  std::optional<ForegroundWindow> again;
  for (int i = 0; i < 20 && !again; ++i) {
    ASSERT_TRUE(test::Activate(window.Handle(), window.Handle()));
    window.Take(1, 100 * i);
    reports.clear();
    ::SetForegroundWindow(notepad);
    window.Take(1, 200);
    for (const ForegroundWindow& w : reports) {
      if (IsNotepad(w)) again = w;
    }
  }
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->id, other->id);
}

TEST_F(Win32ForegroundWatchTest, OwnWindowsAreMarked) {
  ASSERT_TRUE(window.Ok()) << "no window: is there an X display?";
  const ForegroundWindow own = Win32ForegroundWatch::Describe(window.Handle());
  EXPECT_TRUE(own.own);
  EXPECT_EQ(own.id, reinterpret_cast<std::uintptr_t>(window.Handle()));
  ASSERT_FALSE(own.programs.empty());
  EXPECT_EQ(Lower(own.programs.front()), "win32_desktop_test.exe");
  EXPECT_EQ(own.title, "Quillaro test window");
  EXPECT_EQ(Win32ForegroundWatch::Describe(nullptr), ForegroundWindow{});
}

}  // namespace
}  // namespace quillaro
