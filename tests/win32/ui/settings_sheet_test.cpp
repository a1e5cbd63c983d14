// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The main settings sheet on Wine's desktop: its pages from their templates and models,
// the page it opens on, every way it closes, the refresh from the tray, and the pages'
// events reaching their models.
#include "win32/ui/settings_sheet.h"

#include <gtest/gtest.h>

#include "pages/main_sheet_model.h"
#include "pages/stick_page_model.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "support/pages_fixture.h"
#include "support/ui_driver.h"
#include "win32/ui/ui_resources.h"
#include "win32/ui/win32_text.h"

#include <windows.h>

#include <commctrl.h>

namespace quillaro::test {
namespace {

constexpr int kKeyA = 0x41;

const DialogTemplate* const kPages[] = {&kButtonPageTemplate, &kStickPageTemplate,
                                        &kTestPageTemplate, &kAutoSwitchPageTemplate};

class SettingsSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's icon, from the resources linked in.
    icon = ApplicationIcon();
    ASSERT_NE(icon, nullptr);
    f.WriteFavourite("新規設定", kKeyA);
    f.WriteFavourite("予備", kKeyA + 1);
    f.storage.SetCurrentFavourite("新規設定");
    f.storage.SerializeFavourite(false);
  }
  HWND Open() {
    sheet.OpenOrRaise();
    HWND window = static_cast<HWND>(sheet.Window());
    if (window != nullptr) PumpUntil([window] { return ::IsWindowVisible(window) != FALSE; });
    return window;
  }
  void Show(HWND window, int page) {
    ::SendMessageW(window, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
    Pump();
  }
  // How many sheets titled "Quillaro" are open.
  static int SheetsOpen() {
    int count = 0;
    for (HWND w : ThreadWindows()) count += TextOf(w) == "Quillaro" ? 1 : 0;
    return count;
  }

  PagesFixture f;
  HICON icon = nullptr;
  SettingsSheet sheet{f.context};
};

TEST_F(SettingsSheetTest, OpensOnItsRememberedPageWithEveryPageFromItsTemplate) {
  f.storage.SaveLastActivePage(MainSheetModel::kStickPage);
  HWND window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CurrentPageIndex(window), MainSheetModel::kStickPage);
  EXPECT_EQ(TextOf(window), "Quillaro");
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), icon);
  // A modeless sheet shows none of the standard buttons.
  for (const int id : {IDOK, IDCANCEL, IDHELP, 0x3021}) {
    HWND button = ::GetDlgItem(window, id);
    EXPECT_TRUE(button == nullptr || !::IsWindowVisible(button)) << id;
  }
  HWND tabs = reinterpret_cast<HWND>(::SendMessageW(window, PSM_GETTABCONTROL, 0, 0));
  ASSERT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 4);
  for (int i = 0; i < 4; ++i) {
    wchar_t label[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = label;
    item.cchTextMax = 64;
    ::SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    SCOPED_TRACE(i);
    EXPECT_EQ(Utf8(label), kPages[i]->caption);
  }
  SettingsSheet::EndAllModalRuns();  // nothing runs: nothing happens
  EXPECT_FALSE(SettingsSheet::ModalRunsActive());
  static const char* const kShots[] = {"sheet-107-button-page", "sheet-108-stick-page",
                                       "sheet-136-test-page", "sheet-140-auto-switch-page"};
  for (int i = 0; i < 4; ++i) {
    Show(window, i);
    SCOPED_TRACE(i);
    HWND page = CurrentPage(window);
    ExpectMatchesTemplate(page, *kPages[i]);
    ExpectShowsModel(page, sheet.Model()->Page(i));
    EXPECT_TRUE(Screenshot(window, kShots[i]));
  }
  // The button page from memory and the folder: the current favourite's rows, its name
  // selected.
  Show(window, 0);
  HWND page = CurrentPage(window);
  EXPECT_EQ(TextOf(::GetDlgItem(page, ButtonPageIds::RowValueId(0))), "A");
  EXPECT_EQ(::SendDlgItemMessageW(page, ButtonPageIds::IDC_FAVOURITES, LB_GETCURSEL, 0, 0), 1);

  // Asked again, the open sheet comes to the top; no second one.
  sheet.OpenOrRaise();
  EXPECT_EQ(static_cast<HWND>(sheet.Window()), window);
  EXPECT_EQ(SheetsOpen(), 1);
}

// However the sheet goes, the page it shows is stored and the page lets go of what it
// holds (the test page the engine's suspension).
TEST_F(SettingsSheetTest, EveryWayOfClosingStoresThePageAndLetsGo) {
  struct Way {
    const char* name;
    std::function<void(SettingsSheet&, HWND sheet, HWND owner)> close;
  };
  const Way ways[] = {
      {"close box",
       [](SettingsSheet&, HWND w, HWND) { ::SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Esc",
       [](SettingsSheet& s, HWND w, HWND) {
         // Esc typed on a control of the page.
         MSG msg{::GetWindow(CurrentPage(w), GW_CHILD), WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
         EXPECT_TRUE(s.TranslateDialogMessage(&msg));
         Pump();
       }},
      {"Close", [](SettingsSheet& s, HWND, HWND) { s.Close(); }},
      {"owner destroyed", [](SettingsSheet&, HWND, HWND owner) { ::DestroyWindow(owner); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    sheet.SetOwner(owner);
    f.storage.SaveLastActivePage(MainSheetModel::kButtonPage);
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    Show(window, MainSheetModel::kTestPage);
    EXPECT_EQ(f.engine.SuspendCount(), 1);
    way.close(sheet, window, owner);
    Pump();
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(f.storage.LoadLastActivePage(), MainSheetModel::kTestPage);
    EXPECT_EQ(f.engine.SuspendCount(), 0);
    if (::IsWindow(owner)) ::DestroyWindow(owner);
    sheet.SetOwner(nullptr);
  }
  // Opened again, it starts afresh on the stored page.
  HWND window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CurrentPageIndex(window), MainSheetModel::kTestPage);
}

// ID_UPDATE_CONTROL after a favourite was chosen from the tray: the button page shows it at
// once once it has been shown; a page not shown yet shows it when it is.
TEST_F(SettingsSheetTest, RefreshShowsAFavouriteChosenElsewhere) {
  const auto choose = [this](const char* name) {
    f.storage.SetCurrentFavourite(name);
    f.storage.SerializeFavourite(false);
  };
  f.storage.SaveLastActivePage(MainSheetModel::kStickPage);
  HWND window = Open();
  ASSERT_NE(window, nullptr);
  choose("予備");
  sheet.RefreshButtonPage();  // the button page has no window yet
  Show(window, MainSheetModel::kButtonPage);
  HWND page = CurrentPage(window);
  EXPECT_EQ(TextOf(::GetDlgItem(page, ButtonPageIds::RowValueId(0))), "B");
  EXPECT_EQ(::SendDlgItemMessageW(page, ButtonPageIds::IDC_FAVOURITES, LB_GETCURSEL, 0, 0), 0);

  choose("新規設定");
  sheet.RefreshButtonPage();
  EXPECT_EQ(TextOf(::GetDlgItem(page, ButtonPageIds::RowValueId(0))), "A");
  EXPECT_EQ(::SendDlgItemMessageW(page, ButtonPageIds::IDC_FAVOURITES, LB_GETCURSEL, 0, 0), 1);
}

// What the user does on the pages reaches their models: a radio of the stick page, a row of
// the favourites list, the test page's timer with a controller.
TEST_F(SettingsSheetTest, PagesForwardTheirEvents) {
  HWND window = Open();
  ASSERT_NE(window, nullptr);
  HWND page = CurrentPage(window);
  ClickListRow(::GetDlgItem(page, ButtonPageIds::IDC_FAVOURITES), 0);
  EXPECT_EQ(f.settings.Favourite(), "予備");
  EXPECT_EQ(TextOf(::GetDlgItem(page, ButtonPageIds::RowValueId(0))), "B");

  Show(window, MainSheetModel::kStickPage);
  page = CurrentPage(window);
  Click(page, StickPageIds::kRadioKeyboard);
  EXPECT_EQ(f.settings.StickOption().m_eMode, STICK_KEYBOARD);
  EXPECT_EQ(f.SavedStick().m_eMode, STICK_KEYBOARD);
  EXPECT_EQ(::SendDlgItemMessageW(page, StickPageIds::kRadioKeyboard, BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_EQ(::SendDlgItemMessageW(page, StickPageIds::kRadioDigital, BM_GETCHECK, 0, 0),
            BST_UNCHECKED);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, StickPageIds::kSetDigital)));
  ExpectShowsModel(page, sheet.Model()->StickPage());

  ControllerCaps caps;
  caps.hasAxis[AXIS_X] = caps.hasAxis[AXIS_Y] = true;
  caps.dwPOVs = 1;
  caps.dwButtons = 12;
  DIJOYSTATE2 state = PagesFixture::Pressed({0, 3, 12});
  state.lX = -500;
  state.rgdwPOV[0] = 9000;
  f.Plug(caps, state);
  Show(window, MainSheetModel::kTestPage);
  page = CurrentPage(window);
  EXPECT_EQ(f.engine.SuspendCount(), 1);
  ASSERT_TRUE(PumpUntil([page] { return TextOf(::GetDlgItem(page, 1010)) == "-500"; }));
  EXPECT_EQ(TextOf(::GetDlgItem(page, TestPageIds::kButtonsValue)), "00 03 12 ");
  EXPECT_EQ(TextOf(::GetDlgItem(page, TestPageIds::kPovValue)), "9000");
  EXPECT_EQ(TextOf(::GetDlgItem(page, TestPageIds::kMessage)), "");
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, 1010)));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, 1012)));  // no Z axis
  EXPECT_TRUE(Screenshot(window, "sheet-136-test-page-controller"));
  f.Unplug();
  ASSERT_TRUE(PumpUntil(
      [page] { return TextOf(::GetDlgItem(page, TestPageIds::kMessage)) == kNoControllerText; }));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, 1010)));
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, 1013)));  // the label stays
  Show(window, MainSheetModel::kButtonPage);
  EXPECT_EQ(f.engine.SuspendCount(), 0);
}

}  // namespace
}  // namespace quillaro::test
