// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A top-level window of the test's own on Wine's desktop that records the input and
// command messages it receives as short texts, and an edit box in it for key capture.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quillaro::test {

//   keydown|keyup|syskeydown|syskeyup 0x<vk> 0x<scan> [extended]
//   lbuttondown|lbuttonup|rbuttondown|rbuttonup|mbuttondown|mbuttonup <client x> <client y>
//   wheel <distance with sign> keys <low word> at <screen x> <screen y>
//   vscroll <code>
//   command <id>                  (WM_COMMAND)
//   syscommand 0x<code>           (WM_SYSCOMMAND; not carried out)
class TestWindow {
 public:
  TestWindow();
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  bool Ok() const { return window_ != nullptr; }
  HWND Handle() const { return window_; }
  HWND Edit() const { return edit_; }
  // A point of the client area on the screen.
  POINT ScreenPoint(int clientX, int clientY) const;

  // Handles messages until `count` records are there or `timeoutMs` passed; returns and
  // forgets them.
  std::vector<std::string> Take(std::size_t count, DWORD timeoutMs = 3000);
  // Handles what is queued now, without waiting.
  void Pump();

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Record(std::string text) { records_.push_back(std::move(text)); }

  HWND window_ = nullptr;
  HWND edit_ = nullptr;
  std::vector<std::string> records_;
};

// Makes `window` the foreground window with the keyboard focus on `focus`.
bool Activate(HWND window, HWND focus);

}  // namespace quillaro::test
