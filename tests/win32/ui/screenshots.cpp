// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// win32_ui_screenshots.exe FOLDER: a tour of the Windows settings windows that writes a PNG
// of every page, sheet, dialog and message box into FOLDER (a Windows path), once with
// fresh settings and once with settings and a controller state that fill every field.
// Each window is reached as a user reaches it, by clicks on the window before it, and is
// taken from the screen with its frame.
//
// Not a test: it checks nothing but that every window it expects comes, and exits 1 when
// one does not. scripts/screenshots.sh runs it under Wine.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pages/dialog_templates.h"
#include "settings/records.h"
#include "support/example_settings.h"
#include "support/pages_fixture.h"
#include "support/ui_driver.h"
#include "win32/ui/settings_sheet.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace quillaro::test {
namespace {

constexpr int kFlowTimeoutMs = 30000;

class Tour {
 public:
  int Failures() const { return failures_; }

  void Run(bool filled) {
    suffix_ = filled ? "_filled" : "_empty";
    PagesFixture f;
    f.storage.CreateNewFavourite();
    if (filled) FillExampleSettings(f, {"firefox.exe", "mpv.exe", "notepad.exe", "cmd.exe"});
    SettingsSheet sheet{f.context};
    sheet.OpenOrRaise();
    HWND window = static_cast<HWND>(sheet.Window());
    if (window == nullptr || !PumpUntil([window] { return ::IsWindowVisible(window) != FALSE; })) {
      Fail("the settings sheet did not open");
      return;
    }

    Show(window, 0);
    Shot(window, "main_button");
    ButtonPageDialogs(f, window, filled);

    Show(window, 1);
    Shot(window, "main_stick");
    StickDialogs(f, window, filled);

    if (filled) ControllerState(f);
    Show(window, 2);
    PumpUntil([] { return false; }, filled ? 100 : 0);  // the page's 20 ms timer
    Shot(window, "main_test");

    Show(window, 3);
    Shot(window, "main_auto_switch");
    OneDialog("切り替えの規則", "focus_rule", CurrentPage(window), AutoSwitchPageIds::kAdd);
    sheet.Close();
    Pump();
  }

 private:
  // A controller with three axes and a hat, the stick pushed left and down, three buttons
  // held.
  static void ControllerState(PagesFixture& f) {
    ControllerCaps caps{};
    caps.hasAxis = {true, true, true, false, false, true, false, false};
    caps.dwPOVs = 1;
    caps.dwButtons = 12;
    DIJOYSTATE2 state = PagesFixture::Pressed({0, 3, 11});
    state.lX = -850;
    state.lY = 420;
    state.rgdwPOV[0] = 9000;
    f.Plug(caps, state);
  }

  void ButtonPageDialogs(PagesFixture& f, HWND window, bool filled) {
    // Detection, then the per-button sheet for the button pressed: its two pages.
    for (int button : filled ? std::vector<int>{0, 5} : std::vector<int>{0}) {
      std::string name;
      if (filled) name.append("_").append(std::to_string(button));
      Script script;
      script.OnDialog("ボタン検出", [&, button](HWND detect) {
        if (button == 0) Shot(detect, "detect_button");
        f.SetControllerState(PagesFixture::Pressed({button}));
      });
      const std::string caption = std::string(" ボタン ").append(std::to_string(button));
      script.OnDialog(caption, [&, name](HWND sheet) {
        ::SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        Shot(sheet, "button_sheet_assign" + name);
        ::SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        Shot(sheet, "button_sheet_rapid" + name);
        ::SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        PostClick(sheet, IDCANCEL);
      });
      Flow(script, [&] { PostClick(CurrentPage(window), ButtonPageIds::IDC_SETTING); });
      f.SetControllerState(DIJOYSTATE2{});
    }

    // Detection while no controller is attached.
    if (!filled) {
      f.Unplug();
      Script script;
      script.OnDialog("ボタン検出", [&](HWND detect) {
        PumpUntil([] { return false; }, 60);  // the dialog says so at its first timer event
        Shot(detect, "detect_button_no_controller");
        ::PostMessageW(detect, WM_COMMAND, IDCANCEL, 0);
      });
      Flow(script, [&] { PostClick(CurrentPage(window), ButtonPageIds::IDC_SETTING); });
      f.Plug(ControllerCaps{});
    }

    // The name dialog as Copy opens it; filled, a name it refuses and the refusal.
    {
      Script script;
      script.OnDialog("名前入力", [&](HWND dialog) {
        Shot(dialog, "input_name");
        if (!filled) {
          ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          return;
        }
        TypeText(dialog, InputNameIds::IDC_NAME, "コピー/2");
        Shot(dialog, "input_name_typed");
        PostClick(dialog, IDOK);
      });
      if (filled) {
        script.OnDialog("使用禁止文字", [&](HWND box) {
          Shot(box, "message_forbidden_characters");
          Answer(box, IDOK);
        });
        script.Add(
            [] { return FindDialog("使用禁止文字") == nullptr ? FindDialog("名前入力") : nullptr; },
            [](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
      }
      Flow(script, [&] { PostClick(CurrentPage(window), ButtonPageIds::IDC_COPY); });
    }

    // The question before a favourite is deleted, answered Cancel.
    {
      Script script;
      script.OnDialog("削除確認", [&](HWND box) {
        Shot(box, "message_delete_question");
        Answer(box, IDCANCEL);
      });
      Flow(script, [&] { PostClick(CurrentPage(window), ButtonPageIds::IDC_DELETE); });
    }
  }

  void StickDialogs(PagesFixture& f, HWND window, bool filled) {
    const CStickOption before = f.settings.StickOption();
    HWND page = CurrentPage(window);

    // The digital speeds, and the detection its turbo button opens.
    Click(page, StickPageIds::kRadioDigital);
    {
      Script script;
      script.OnDialog("マウス移動 - デジタルモードの設定", [&](HWND dialog) {
        Shot(dialog, "stick_digital_speed");
        PostClick(dialog, StickDialogIds::kTurboButton);
      });
      script.OnDialog("ボタン検出", [&](HWND detect) {
        Shot(detect, "detect_button_turbo");
        ::PostMessageW(detect, WM_COMMAND, IDCANCEL, 0);
      });
      script.Add(
          [] {
            return FindDialog("ボタン検出") == nullptr
                       ? FindDialog("マウス移動 - デジタルモードの設定")
                       : nullptr;
          },
          [](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
      Flow(script, [&] { PostClick(page, StickPageIds::kSetDigital); });
    }

    // The analog relative mode's dead zone and speeds, with the stick's live position.
    if (filled) {
      DIJOYSTATE2 state{};
      state.lX = -420;
      state.lY = 135;
      f.SetControllerState(state);
    }
    Click(page, StickPageIds::kRadioAnalogRelative);
    OneDialog("マウス移動 - アナログ相対モードの設定", "stick_analog_relative", page,
              StickPageIds::kSetAnalogRelative);
    Click(page, StickPageIds::kRadioAnalogAbsolute);
    OneDialog("マウス移動 - アナログ絶対モードの設定", "stick_analog_absolute", page,
              StickPageIds::kSetAnalogAbsolute);
    f.SetControllerState(DIJOYSTATE2{});

    // Back to the stored mode, so that the page's image shows it.
    f.settings.SetStickOption(before);
    Click(page, before.m_eMode == STICK_ANALOG_RELATIVE ? StickPageIds::kRadioAnalogRelative
                                                        : StickPageIds::kRadioDigital);
  }

  // A dialog opened by button `id` of `page`, photographed once a 20 ms timer it may have
  // has shown the live position, then cancelled.
  void OneDialog(const std::string& caption, const std::string& shot, HWND page, int id) {
    Script script;
    script.OnDialog(caption, [&](HWND dialog) {
      PumpUntil([] { return false; }, 100);
      Shot(dialog, shot);
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Flow(script, [&] { PostClick(page, id); });
  }

  static void Show(HWND window, int page) {
    ::SendMessageW(window, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
    Pump();
  }

  // Starts a flow and handles messages until its script has run or failed.
  void Flow(Script& script, const std::function<void()>& start) {
    start();
    PumpUntil([&] { return script.Done() || script.Failed(); }, kFlowTimeoutMs);
    if (script.Failed()) Fail(script.Failure());
    if (!script.Done()) Fail("a window never came");
    Pump();
  }

  void Shot(HWND window, const std::string& base) {
    if (!Screenshot(window, base + suffix_)) Fail("could not write " + base + suffix_);
    std::printf("%s%s.png\n", base.c_str(), suffix_.c_str());
    std::fflush(stdout);
  }

  void Fail(const std::string& what) {
    std::fprintf(stderr, "win32_ui_screenshots: %s%s\n", what.c_str(), suffix_.c_str());
    ++failures_;
  }

  std::string suffix_;
  int failures_ = 0;
};

}  // namespace
}  // namespace quillaro::test

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    std::fprintf(stderr, "usage: win32_ui_screenshots FOLDER\n");
    return 2;
  }
  // The screenshots go where the driver writes them.
  if (_wputenv_s(L"QUILLARO_SCREENSHOT_DIR", argv[1]) != 0) return 1;
  ::LocalFree(argv);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  quillaro::test::Tour tour;
  tour.Run(false);
  tour.Run(true);
  return tour.Failures() == 0 ? 0 : 1;
}
