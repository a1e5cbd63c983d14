// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The key box's capture: typed keys reach the hook with their virtual key and keystroke
// parameter, and neither the box nor its window sees them while the hook is installed.
#include "platform/keyhook/keyboard_hook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_window.h"

namespace quillaro {
namespace {

std::string Captured(std::int32_t vk, std::int32_t lparam) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%02X 0x%08X", static_cast<unsigned>(vk),
                static_cast<unsigned>(lparam));
  return text;
}

std::wstring EditText(HWND edit) {
  wchar_t text[64] = {};
  ::GetWindowTextW(edit, text, 64);
  return text;
}

void Type(BYTE vk, BYTE scan, bool down) {
  ::keybd_event(vk, scan, down ? 0 : KEYEVENTF_KEYUP, 0);
}

class KeyboardHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Ok()) << "no window: is there an X display?";
    ASSERT_TRUE(test::Activate(window.Handle(), window.Edit()));
  }
  // Handles messages until the hook has seen `count` keystrokes (or 3 s passed).
  std::vector<std::string> TakeCaptured(std::size_t count) {
    for (int i = 0; i < 300 && captured.size() < count; ++i) {
      window.Pump();
      ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
    }
    window.Pump();
    std::vector<std::string> out;
    out.swap(captured);
    return out;
  }

  test::TestWindow window;
  std::vector<std::string> captured;
  ThreadKeyboardHook hook;
};

TEST_F(KeyboardHookTest, TypedKeysReachTheHookWithTheirParameterAndNothingElse) {
  ASSERT_TRUE(hook.Install(
      [this](std::int32_t vk, std::int32_t lparam) { captured.push_back(Captured(vk, lparam)); }));
  Type(0x41, 0x1E, true);
  Type(0x41, 0x1E, false);
  Type(VK_ESCAPE, 0x01, true);  // would close a dialog
  Type(VK_ESCAPE, 0x01, false);
  Type(VK_TAB, 0x0F, true);  // would move the focus
  Type(VK_TAB, 0x0F, false);
  Type(VK_MENU, 0x38, true);  // Alt+A, a mnemonic
  Type(0x41, 0x1E, true);
  Type(0x41, 0x1E, false);
  Type(VK_MENU, 0x38, false);
  // Repeat count 1 and the scan code; a release has bits 30 and 31; with Alt held,
  // bit 29.
  EXPECT_EQ(TakeCaptured(10),
            (std::vector<std::string>{"0x41 0x001E0001", "0x41 0xC01E0001", "0x1B 0x00010001",
                                      "0x1B 0xC0010001", "0x09 0x000F0001", "0x09 0xC00F0001",
                                      "0x12 0x20380001", "0x41 0x201E0001", "0x41 0xE01E0001",
                                      "0x12 0xC0380001"}));
  EXPECT_EQ(EditText(window.Edit()), L"");
  EXPECT_TRUE(window.Take(0, 0).empty());
  EXPECT_EQ(::GetFocus(), window.Edit());

  hook.Remove();
  EXPECT_FALSE(hook.Installed());
  Type(0x41, 0x1E, true);
  Type(0x41, 0x1E, false);
  for (int i = 0; i < 300 && EditText(window.Edit()).empty(); ++i) {
    window.Pump();
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
  }
  EXPECT_EQ(EditText(window.Edit()), L"a");  // without the hook the box takes keys again
}

TEST_F(KeyboardHookTest, AHandlerMayRemoveItsHook) {
  ASSERT_TRUE(hook.Install([this](std::int32_t vk, std::int32_t lparam) {
    captured.push_back(Captured(vk, lparam));
    hook.Remove();  // the box lost the focus in what the keystroke set off
  }));
  Type(0x42, 0x30, true);
  Type(0x42, 0x30, false);
  EXPECT_EQ(TakeCaptured(1), std::vector<std::string>{"0x42 0x00300001"});
  EXPECT_FALSE(hook.Installed());
  // The release came after the hook had gone: the box saw it, and only it.
  EXPECT_EQ(EditText(window.Edit()), L"");
}

}  // namespace
}  // namespace quillaro
