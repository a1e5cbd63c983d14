// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Modal runs ended from outside, as the program does when it ends while a dialog is open:
// every run returns IDCANCEL, innermost first, none starts meanwhile, the sheet closes once
// they have returned, and the windows that did not ask (the main frame) stay usable while a
// run is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/button_page_model.h"
#include "pages/button_sheet_model.h"
#include "pages/detect_button_model.h"
#include "pages/main_sheet_model.h"
#include "pages/stick_dialog_models.h"
#include "pages/stick_page_model.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "support/pages_fixture.h"
#include "support/ui_driver.h"
#include "win32/ui/message_box.h"
#include "win32/ui/model_window.h"
#include "win32/ui/property_sheet.h"
#include "win32/ui/settings_sheet.h"
#include "win32/ui/ui_resources.h"

#include <windows.h>

#include <commctrl.h>

namespace quillaro::test {
namespace {

// The captions of the dialogs and message boxes destroyed, in order.
std::vector<std::string> g_destroyed;

LRESULT CALLBACK RecordDestroyed(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) {
    auto* window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" &&
        (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) {
      g_destroyed.push_back(TextOf(window));
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class ModalRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = ::CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    f.WriteFavourite("新規設定");
    f.storage.SetCurrentFavourite("新規設定");
    f.storage.SerializeFavourite(false);
  }
  void TearDown() override { ::DestroyWindow(frame); }
  HWND Open(int page) {
    f.storage.SaveLastActivePage(page);
    sheet.SetOwner(frame);
    sheet.OpenOrRaise();
    return static_cast<HWND>(sheet.Window());
  }

  PagesFixture f;
  HWND frame = nullptr;
  SettingsSheet sheet{f.context};
};

// Sheet, name dialog, message box: ended from the innermost loop, as a tray command is
// handled there; each returns IDCANCEL to its model, so nothing is copied.
TEST_F(ModalRunsTest, EndAllEndsEveryRunInnermostFirst) {
  HWND window = Open(MainSheetModel::kButtonPage);
  ASSERT_NE(window, nullptr);
  HWND page = CurrentPage(window);
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, &RecordDestroyed, nullptr, ::GetCurrentThreadId());
  g_destroyed.clear();
  int refused = 0;
  Script script;
  script.OnDialog("名前入力", [](HWND w) {
    TypeText(w, InputNameIds::IDC_NAME, "");
    PostClick(w, IDOK);
  });
  script.OnDialog("Quillaro", [&](HWND box) {
    if (::GetWindow(box, GW_OWNER) != FindDialog("名前入力")) return;
    EXPECT_TRUE(SettingsSheet::ModalRunsActive());
    // Modal to the windows that asked only: the main frame (the tray) still works.
    EXPECT_TRUE(::IsWindowEnabled(frame));
    EXPECT_FALSE(::IsWindowEnabled(window));
    EXPECT_TRUE(SettingsSheet::EndAllModalRuns());
    // No run starts while they end.
    DetectButtonModel detect(f.context);
    refused = RunModalDialog(detect, frame);
    EXPECT_FALSE(detect.Initialised());
  });
  PostClick(page, ButtonPageIds::IDC_COPY);
  EXPECT_TRUE(PumpUntil([&] { return script.Done() && !SettingsSheet::ModalRunsActive(); }));
  EXPECT_FALSE(script.Failed()) << script.Failure();
  ::UnhookWindowsHookEx(hook);
  EXPECT_EQ(refused, IDCANCEL);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Quillaro", "名前入力"}));
  EXPECT_EQ(f.settings.Favourite(), "新規設定");
  EXPECT_EQ(f.StoredKey(""), -1);
  EXPECT_TRUE(sheet.IsOpen());
  EXPECT_TRUE(::IsWindowEnabled(window));

  // Runs start again once the ended ones have returned.
  Script again;
  again.OnDialog("名前入力", [](HWND w) { PostClick(w, IDCANCEL); });
  PostClick(page, ButtonPageIds::IDC_COPY);
  EXPECT_TRUE(PumpUntil([&] { return again.Done() && !SettingsSheet::ModalRunsActive(); }));
  EXPECT_FALSE(again.Failed()) << again.Failure();
}

// A dialog and a sheet ended from outside return IDCANCEL whatever their own buttons would
// have answered; a message box answers as its close box would.
TEST_F(ModalRunsTest, EachKindOfRunEndedFromOutsideReturnsItsCancel) {
  struct Kind {
    const char* caption;
    std::function<int()> run;
    int answer;
  };
  DetectButtonModel detect(f.context);
  ButtonSheetModel buttonSheet(2, CPadButton{});
  const auto box = [this](const char* caption, MessageButtons buttons) {
    return [this, caption, buttons] {
      return ShowMessageBox(frame,
                            MessageRequest{"本文", caption, MessageIcon::kInformation, buttons});
    };
  };
  const Kind kinds[] = {
      {"ボタン検出", [&] { return RunModalDialog(detect, frame); }, IDCANCEL},
      {" ボタン 2", [&] { return RunModalPropertySheet(buttonSheet, frame); }, IDCANCEL},
      {"OKだけ", box("OKだけ", MessageButtons::kOk), IDOK},
      {"OKとキャンセル", box("OKとキャンセル", MessageButtons::kOkCancel), IDCANCEL},
      {"はいといいえ", box("はいといいえ", MessageButtons::kYesNo), IDNO},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.caption);
    Script script;
    script.OnDialog(kind.caption, [](HWND) { EXPECT_TRUE(SettingsSheet::EndAllModalRuns()); });
    EXPECT_EQ(kind.run(), kind.answer);
    EXPECT_FALSE(script.Failed()) << script.Failure();
    EXPECT_FALSE(SettingsSheet::ModalRunsActive());
    EXPECT_EQ(FindDialog(kind.caption), nullptr);
  }
  EXPECT_EQ(f.engine.SuspendCount(), 0);
}

// Closing the sheet while one of its dialogs runs (the session ends): the page is stored at
// once, the dialog is cancelled (the stick options it was trying go back), and the sheet
// goes once the dialog has returned.
TEST_F(ModalRunsTest, CloseWhileADialogRuns) {
  CStickOption digital = f.settings.StickOption();
  digital.m_eMode = STICK_DIGITAL;
  f.settings.SetStickOption(digital);
  const CStickOption before = f.settings.StickOption();
  HWND window = Open(MainSheetModel::kStickPage);
  ASSERT_NE(window, nullptr);
  HWND page = CurrentPage(window);
  f.storage.SaveLastActivePage(MainSheetModel::kButtonPage);
  Script script;
  script.OnDialog("マウス移動 - デジタルモードの設定", [&](HWND w) {
    HWND slider = ::GetDlgItem(w, StickDialogIds::kSpeedSlider);
    RECT channel{};
    ::SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    MouseClick(slider, channel.right - 2, (channel.top + channel.bottom) / 2);
    EXPECT_NE(f.settings.StickOption().m_iDRel_Speed, before.m_iDRel_Speed);  // being tried
    sheet.Close();
    EXPECT_EQ(f.storage.LoadLastActivePage(), MainSheetModel::kStickPage);
  });
  PostClick(page, StickPageIds::kSetDigital);
  EXPECT_TRUE(PumpUntil([&] { return script.Done() && !sheet.IsOpen(); }));
  EXPECT_FALSE(script.Failed()) << script.Failure();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(SettingsSheet::ModalRunsActive());
  EXPECT_EQ(f.settings.StickOption().m_iDRel_Speed, before.m_iDRel_Speed);
  EXPECT_EQ(f.SavedStick().m_iDRel_Speed, before.m_iDRel_Speed);
}

}  // namespace
}  // namespace quillaro::test
