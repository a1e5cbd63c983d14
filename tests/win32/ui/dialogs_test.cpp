// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The modal dialogs and the per-button sheet from the model host: their templates, their
// states, modality to the asking window only, their events reaching the models, the key
// box's capture and look, message boxes with their captions, icons and buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pages/button_sheet_model.h"
#include "pages/detect_button_model.h"
#include "pages/input_name_model.h"
#include "pages/slider_mapping.h"
#include "pages/stick_dialog_models.h"
#include "settings/names.h"
#include "support/pages_fixture.h"
#include "support/ui_driver.h"
#include "win32/ui/model_window.h"
#include "win32/ui/property_sheet.h"
#include "win32/ui/ui_resources.h"
#include "win32/ui/win32_text.h"

#include <windows.h>

#include <commctrl.h>

namespace quillaro::test {
namespace {

// A top-level window standing for the window that asks (a page of the sheet).
class Owner {
 public:
  Owner() {
    window = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
  }
  ~Owner() { ::DestroyWindow(window); }
  HWND window;
};

class DialogsTest : public ::testing::Test {
 protected:
  PagesFixture f;
  Owner owner;
  // A window of the program that asks nothing: it stays enabled while a dialog runs.
  Owner bystander;
};

// Every dialog opens from its template with what its model shows, modal to the window that
// asked and to no other, and ends as its close box says.
TEST_F(DialogsTest, EveryDialogOpensFromItsTemplate) {
  DetectButtonModel detect(f.context);
  InputNameModel name(f.context, false, "新規設定");
  DigitalSpeedModel digital(f.context);
  AnalogRelativeModel relative(f.context);
  AnalogAbsoluteModel absolute(f.context);
  PageModel* const models[] = {&detect, &name, &digital, &relative, &absolute};
  for (PageModel* model : models) {
    const DialogTemplate& tmpl = model->Template();
    SCOPED_TRACE(tmpl.resourceId);
    Script script;
    script.OnDialog(tmpl.caption, [&](HWND w) {
      ExpectMatchesTemplate(w, tmpl);
      ExpectShowsModel(w, *model);
      const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
      EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
      EXPECT_EQ(::GetWindow(w, GW_OWNER), owner.window);
      EXPECT_FALSE(::IsWindowEnabled(owner.window));
      EXPECT_TRUE(::IsWindowEnabled(bystander.window));
      EXPECT_TRUE(Screenshot(w, "dialog-" + std::to_string(tmpl.resourceId)));
      ::SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
    });
    EXPECT_EQ(RunModalDialog(*model, owner.window), IDCANCEL);
    EXPECT_FALSE(script.Failed()) << script.Failure();
    EXPECT_TRUE(::IsWindowEnabled(owner.window));
    EXPECT_FALSE(model->Initialised());  // kDestroy came
    // The detection let go with its window; the calibration's model holds on while it
    // lives (it is made before the first run).
    EXPECT_EQ(f.engine.SuspendCount(), 1);
  }
}

// The detection dialog holds the engine's suspension while it runs and reports the highest
// button held at its first timer event.
TEST_F(DialogsTest, DetectionReportsTheHeldButton) {
  f.SetControllerState(PagesFixture::Pressed({3, 7}));
  DetectButtonModel detect(f.context);
  int suspended = -1;
  Script script;
  script.OnDialog("ボタン検出", [&](HWND) { suspended = f.engine.SuspendCount(); });
  EXPECT_EQ(RunModalDialog(detect, owner.window), IDOK);
  EXPECT_EQ(detect.m_iButton, 7);
  EXPECT_EQ(f.engine.SuspendCount(), 0);
  // The script may have missed a dialog that ended at once; when it saw it, it was held.
  EXPECT_TRUE(suspended == -1 || suspended == 1);
}

// Without a controller the detection dialog says so in its extra line, which goes at the
// first timer event after one is attached.
TEST_F(DialogsTest, DetectionSaysWhileNoControllerIsAttached) {
  f.Unplug();
  DetectButtonModel detect(f.context);
  Script script;
  script.OnDialog("ボタン検出", [&](HWND w) {
    HWND line = ::GetDlgItem(w, DetectButtonIds::IDC_NO_CONTROLLER);
    EXPECT_TRUE(::IsWindowVisible(line));
    EXPECT_EQ(TextOf(line), "コントローラーが接続されていません");
    EXPECT_TRUE(Screenshot(w, "dialog-134-no-controller"));
    f.Plug(ControllerCaps{});
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(line); }));
    ::SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(RunModalDialog(detect, owner.window), IDCANCEL);
  EXPECT_FALSE(script.Failed()) << script.Failure();
}

// The name dialog opens with the name selected whole, refuses with its boxes (caption,
// icon, buttons, text), stays open, and hands over an accepted name.
TEST_F(DialogsTest, NameDialogRefusesWithItsBoxesAndAcceptsAName) {
  f.WriteFavourite("新規設定");
  InputNameModel name(f.context, false, "新規設定");
  const HICON errorIcon = ::LoadIconW(nullptr, IDI_ERROR);
  Script script;
  script.OnDialog("名前入力", [&](HWND w) {
    HWND edit = ::GetDlgItem(w, InputNameIds::IDC_NAME);
    EXPECT_EQ(::GetFocus(), edit);
    DWORD from = 1, to = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 4u);
    TypeText(w, InputNameIds::IDC_NAME, "");
    PostClick(w, IDOK);
  });
  script.OnDialog("Quillaro", [&](HWND box) {
    const MessageBoxSeen seen = ReadMessageBox(box);
    EXPECT_EQ(seen.text, "名前を入力してください。");
    EXPECT_EQ(seen.icon, nullptr);
    EXPECT_EQ(seen.buttons.size(), 1u);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), FindDialog("名前入力"));
    EXPECT_TRUE(Screenshot(box, "message-empty-name"));
    Answer(box, IDOK);
  });
  script.Add([] { return FindDialog("Quillaro") == nullptr ? FindDialog("名前入力") : nullptr; },
             [&](HWND w) {
               TypeText(w, InputNameIds::IDC_NAME, "a/b");
               PostClick(w, IDOK);
             });
  script.OnDialog("使用禁止文字", [&](HWND box) {
    const MessageBoxSeen seen = ReadMessageBox(box);
    EXPECT_EQ(seen.text, ForbiddenCharactersMessage());
    EXPECT_EQ(seen.icon, errorIcon);
    EXPECT_TRUE(Screenshot(box, "message-forbidden-characters"));
    Answer(box, IDOK);
  });
  script.Add(
      [] { return FindDialog("使用禁止文字") == nullptr ? FindDialog("名前入力") : nullptr; },
      [&](HWND w) {
        EXPECT_EQ(TextOf(::GetDlgItem(w, InputNameIds::IDC_NAME)), "a/b");  // kept
        TypeText(w, InputNameIds::IDC_NAME, "新規設定");
        PostClick(w, IDOK);
      });
  script.OnDialog("名前重複", [&](HWND box) {
    EXPECT_EQ(ReadMessageBox(box).text, "すでに同じ名前が存在します。違う名前を入力してください");
    EXPECT_EQ(ReadMessageBox(box).icon, errorIcon);
    Answer(box, IDOK);
  });
  script.Add([] { return FindDialog("名前重複") == nullptr ? FindDialog("名前入力") : nullptr; },
             [&](HWND w) {
               TypeText(w, InputNameIds::IDC_NAME, "ソ表 1");
               ::PostMessageW(w, WM_COMMAND, IDOK, 0);  // Enter
             });
  EXPECT_EQ(RunModalDialog(name, owner.window), IDOK);
  EXPECT_FALSE(script.Failed()) << script.Failure();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(name.m_strName, "ソ表 1");
}

// A speed dialog's slider stores its value when the mouse lets go of it, and not when the
// keyboard moves it; OK keeps what was stored.
TEST_F(DialogsTest, SpeedSliderStoresWhenTheMouseLetsGo) {
  DigitalSpeedModel digital(f.context);
  const CStickOption before = f.settings.StickOption();
  int keyPosition = 0;
  int mousePosition = 0;
  Script script;
  script.OnDialog("マウス移動 - デジタルモードの設定", [&](HWND w) {
    HWND slider = ::GetDlgItem(w, StickDialogIds::kSpeedSlider);
    const int start = static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    PressKey(slider, VK_RIGHT);
    keyPosition = static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    EXPECT_EQ(keyPosition, start + 1);
    EXPECT_EQ(digital.View(StickDialogIds::kSpeedSlider).position, keyPosition);
    EXPECT_EQ(f.settings.StickOption().m_iDRel_Speed, before.m_iDRel_Speed);
    // A click at the channel's right end pages the thumb there; the release stores it.
    RECT channel{};
    ::SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    MouseClick(slider, channel.right - 2, (channel.top + channel.bottom) / 2);
    mousePosition = static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    PostClick(w, IDOK);
  });
  EXPECT_EQ(RunModalDialog(digital, owner.window), IDOK);
  EXPECT_FALSE(script.Failed()) << script.Failure();
  EXPECT_GT(mousePosition, keyPosition);
  EXPECT_EQ(f.settings.StickOption().m_iDRel_Speed,
            SliderValue(FieldOf<&CStickOption::m_iDRel_Speed>(), mousePosition));
}

// The per-button sheet: its title, pages and buttons, the page it opens on, the assignment
// page's radios, lists and key box (its capture and its look), the rapid-fire page, and OK
// handing back the edited copy.
TEST_F(DialogsTest, PerButtonSheet) {
  CPadButton record;
  record.m_eButtonType = BUTTON_MOUSE;
  ButtonSheetModel sheet(20, record);
  ButtonSheetModel::s_nLastActivePage = ButtonSheetModel::kRapidPage;
  Script script;
  script.OnDialog(" ボタン 20", [&](HWND w) {
    EXPECT_EQ(CurrentPageIndex(w), ButtonSheetModel::kRapidPage);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, IDOK)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, IDCANCEL)));
    HWND page = CurrentPage(w);
    ExpectMatchesTemplate(page, kDialog139);
    ExpectShowsModel(page, sheet.RapidPage());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, RapidPageIds::kSliderSpeed)));
    Click(page, RapidPageIds::kCheckRF);
    EXPECT_TRUE(sheet.m_PadButton.m_bRF);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, RapidPageIds::kSliderSpeed)));
    EXPECT_TRUE(Screenshot(w, "sheet-139-rapid-page"));

    ::SendMessageW(w, PSM_SETCURSEL, ButtonSheetModel::kAssignPage, 0);
    page = CurrentPage(w);
    ExpectMatchesTemplate(page, kDialog133);
    ExpectShowsModel(page, sheet.AssignPage());
    ChooseComboItem(page, AssignPageIds::kComboMouseButton, MOUSE_RIGHT);
    EXPECT_EQ(sheet.m_PadButton.m_eMouseButton, MOUSE_RIGHT);
    Click(page, AssignPageIds::kRadioFunction);
    ChooseComboItem(page, AssignPageIds::kComboFunction, FUNC_SCROLL_DOWN);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, AssignPageIds::kComboOption)));
    EXPECT_EQ(::SendDlgItemMessageW(page, AssignPageIds::kComboOption, CB_GETCOUNT, 0, 0), 4);
    ChooseComboItem(page, AssignPageIds::kComboFunction, FUNC_REDO);
    EXPECT_EQ(TextOf(::GetDlgItem(page, AssignPageIds::kSpecialMessage)), kRedoWarningText);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, AssignPageIds::kComboOption)));
    EXPECT_EQ(TextOf(::GetDlgItem(page, AssignPageIds::kComboOption)), kNoOptionText);

    // The key box: enabled with the keyboard type, drawn like an editable box.
    Click(page, AssignPageIds::kRadioKeyboard);
    HWND box = ::GetDlgItem(page, AssignPageIds::kEditKey);
    EXPECT_TRUE(::IsWindowEnabled(box));
    EXPECT_EQ(TextOf(box), kTypeKeyText);
    HDC dc = ::GetDC(box);
    const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        page, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    EXPECT_EQ(brush, ::GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(::GetTextColor(dc), RGB(128, 128, 128));
    EXPECT_EQ(::GetBkColor(dc), ::GetSysColor(COLOR_WINDOW));
    ::ReleaseDC(box, dc);
    ExpectShowsModel(page, sheet.AssignPage());
    EXPECT_TRUE(Screenshot(w, "sheet-133-assign-page"));

    // Keys typed into the focused box are taken by the hook: not the box, not the sheet.
    ::SetForegroundWindow(w);
    ::SetFocus(box);
    EXPECT_TRUE(sheet.AssignPage().Capturing());
    ::keybd_event(VK_ESCAPE, 0x01, 0, 0);  // would close the sheet
    ::keybd_event(VK_ESCAPE, 0x01, KEYEVENTF_KEYUP, 0);
    ::keybd_event('A', 0x1E, 0, 0);
    ::keybd_event('A', 0x1E, KEYEVENTF_KEYUP, 0);
  });
  script.Add(
      [&]() -> HWND {
        HWND w = FindDialog(" ボタン 20");
        return w != nullptr && sheet.m_PadButton.m_nKeyboardVKey == 'A' &&
                       sheet.m_PadButton.m_nKeyboardLParam < 0
                   ? w
                   : nullptr;
      },
      [&](HWND w) {
        HWND page = CurrentPage(w);
        EXPECT_EQ(TextOf(::GetDlgItem(page, AssignPageIds::kEditKey)), "A");
        EXPECT_EQ(static_cast<std::uint32_t>(sheet.m_PadButton.m_nKeyboardLParam), 0xC01E0001u);
        // Leaving the box with the mouse ends the capture.
        Click(page, AssignPageIds::kRadioKeyboard);
        EXPECT_FALSE(sheet.AssignPage().Capturing());
        PostClick(w, IDOK);
      });
  EXPECT_EQ(RunModalPropertySheet(sheet, owner.window), IDOK);
  EXPECT_FALSE(script.Failed()) << script.Failure();
  EXPECT_EQ(sheet.m_PadButton.m_eButtonType, BUTTON_KEYBOARD);
  EXPECT_EQ(sheet.m_PadButton.m_nKeyboardVKey, 'A');
  EXPECT_TRUE(sheet.m_PadButton.m_bRF);
  EXPECT_EQ(ButtonSheetModel::s_nLastActivePage, ButtonSheetModel::kAssignPage);

  // Cancel: the sheet's result says so, the page it showed is kept all the same.
  ButtonSheetModel again(20, record);
  Script cancel;
  cancel.OnDialog(" ボタン 20", [&](HWND w) {
    EXPECT_EQ(CurrentPageIndex(w), ButtonSheetModel::kAssignPage);
    PostClick(w, IDCANCEL);
  });
  EXPECT_EQ(RunModalPropertySheet(again, owner.window), IDCANCEL);
  EXPECT_FALSE(cancel.Failed()) << cancel.Failure();
}

}  // namespace
}  // namespace quillaro::test
