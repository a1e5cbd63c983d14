// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Key capture as the Windows front end gives it to the assignment page: the page asks its
// host to capture the key box's keys when the box gets the focus, the host installs the
// thread keyboard hook and hands every keystroke to the page as its key event.
#include <gtest/gtest.h>

#include "pages/assign_page_model.h"
#include "platform/keyhook/keyboard_hook.h"
#include "test_window.h"

namespace quillaro {
namespace {

// A host of the page that does nothing but capture keys.
class HookHost final : public DialogHost {
 public:
  explicit HookHost(PageModel& page) : page_(page) {}
  int RunModal(PageModel&) override { return IDCANCEL; }
  int RunModalSheet(SheetModel&) override { return IDCANCEL; }
  int Message(const MessageRequest&) override { return IDOK; }
  void SetTimer(int, int) override {}
  void KillTimer(int) override {}
  void Focus(int) override {}
  void EndDialog(int) override {}
  void CaptureKeys(int id, bool on) override {
    if (!on) {
      hook.Remove();
      return;
    }
    hook.Install([this, id](std::int32_t vkey, std::int32_t lparam) {
      page_.Handle(Event::Key(id, vkey, lparam), *this);
    });
  }
  bool KeyDown(int vkey) const override { return (::GetKeyState(vkey) & 0x8000) != 0; }

  ThreadKeyboardHook hook;

 private:
  PageModel& page_;
};

TEST(KeyCapturePage, AKeyTypedIntoTheFocusedKeyBoxBecomesTheButtonsKey) {
  test::TestWindow window;
  ASSERT_TRUE(window.Ok()) << "no window: is there an X display?";
  ASSERT_TRUE(test::Activate(window.Handle(), window.Edit()));

  CPadButton button;
  button.m_eButtonType = BUTTON_KEYBOARD;
  AssignPageModel page(&button);
  HookHost host(page);
  page.Handle(Event::Init(), host);
  page.Handle(Event::Focus(AssignPageIds::kEditKey, true), host);
  ASSERT_TRUE(host.hook.Installed());

  ::keybd_event(0x41, 0x1E, 0, 0);
  ::keybd_event(0x41, 0x1E, KEYEVENTF_KEYUP, 0);
  for (int i = 0; i < 300 && button.m_nKeyboardLParam >= 0; ++i) {  // until the release
    window.Pump();
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
  }
  EXPECT_EQ(button.m_nKeyboardVKey, 0x41);
  // The release came last and overwrote the press: its parameter is kept.
  EXPECT_EQ(static_cast<std::uint32_t>(button.m_nKeyboardLParam), 0xC01E0001u);
  EXPECT_EQ(page.View(AssignPageIds::kEditKey).text, "A");

  page.Handle(Event::Focus(AssignPageIds::kEditKey, false), host);
  EXPECT_FALSE(host.hook.Installed());
}

}  // namespace
}  // namespace quillaro
