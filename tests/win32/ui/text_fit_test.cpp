// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Every text of every page and dialog fits its control, in the dialog font as Wine maps it
// (IPAPGothic) or a narrower form of it, in the states that show the longest texts: the
// button numbers of the stick dialogs, the live values at their widest, the key box's
// longest key name, the drop-down lists' items. The button page's assignment rows fit or,
// when even the narrowest form is too wide, show whole in a tooltip.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pages/assign_page_model.h"
#include "pages/auto_switch_page_model.h"
#include "pages/button_page_model.h"
#include "pages/button_sheet_model.h"
#include "pages/detect_button_model.h"
#include "pages/focus_rule_model.h"
#include "pages/input_name_model.h"
#include "pages/main_sheet_model.h"
#include "pages/stick_dialog_models.h"
#include "settings/names.h"
#include "support/pages_fixture.h"
#include "support/ui_driver.h"
#include "win32/ui/control_fonts.h"
#include "win32/ui/model_window.h"
#include "win32/ui/property_sheet.h"
#include "win32/ui/settings_sheet.h"
#include "win32/ui/win32_text.h"

#include <windows.h>

#include <commctrl.h>

namespace quillaro::test {
namespace {

// Whether a control shows its whole text: in the control, or else in its tooltip.
bool ShowsWhole(HWND control, ControlKind kind) {
  return MeasureControl(control, kind).Fits() || TooltipOf(control) == TextOf(control);
}

// The texts of `window` that do not fit their controls (in the font each is drawn with),
// as "id <id> "<text>" needs N of M".
std::vector<std::string> Overflows(HWND window, const DialogTemplate& tmpl) {
  std::vector<std::string> out;
  std::size_t i = 0;
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr && i < tmpl.controls.size();
       child = ::GetWindow(child, GW_HWNDNEXT), ++i) {
    const TextRoom room = MeasureControl(child, tmpl.controls[i].kind);
    if (room.Fits()) continue;
    out.push_back("dialog " + std::to_string(tmpl.resourceId) + " id " +
                  std::to_string(tmpl.controls[i].id) + " \"" + TextOf(child) + "\" needs " +
                  std::to_string(room.needed) + " of " + std::to_string(room.available));
  }
  return out;
}

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
}

// The widest of `texts` in `control` drawn in the dialog font of `dialog`.
template <class Texts>
std::size_t Widest(HWND dialog, HWND control, ControlKind kind, const Texts& texts) {
  std::size_t best = 0;
  int width = -1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int needed = MeasureText(control, kind, FontOf(dialog), Wide(texts[i])).needed;
    if (needed > width) {
      width = needed;
      best = i;
    }
  }
  return best;
}

// A record and the stick options that give a button page row its text.
struct RowState {
  CPadButton button;
  CStickOption stick;
  std::string text;
};

// Every assignment text with every prefix and the longest suffix, for row `index`.
std::vector<RowState> RowStates(int index) {
  std::vector<CStickOption> sticks;
  for (EStickMode mode : {STICK_ANALOG_RELATIVE, STICK_DIGITAL}) {
    for (bool slow : {true, false}) {
      CStickOption s;
      s.m_eMode = mode;
      s.m_iARel_ButtonS = s.m_iDRel_ButtonS = slow ? index : -1;
      s.m_iARel_ButtonT = s.m_iDRel_ButtonT = slow ? -1 : index;
      sticks.push_back(s);
    }
  }
  std::vector<CPadButton> buttons;
  for (int m = 0; m < static_cast<int>(g_MouseButtonNames.size()); ++m) {
    CPadButton b;
    b.m_eButtonType = BUTTON_MOUSE;
    b.m_eMouseButton = static_cast<EMouseButton>(m);
    buttons.push_back(b);
  }
  for (int k = 0; k < kKeyNameCount; ++k) {
    CPadButton b;
    b.m_eButtonType = BUTTON_KEYBOARD;
    b.m_nKeyboardVKey = k;
    buttons.push_back(b);
  }
  for (int f = 0; f < static_cast<int>(g_FunctionNames.size()); ++f) {
    CPadButton b;
    b.m_eButtonType = BUTTON_FUNCTION;
    b.m_eFunctionButton = static_cast<EFunctionButton>(f);
    buttons.push_back(b);
  }
  std::vector<RowState> states;
  for (CPadButton b : buttons) {
    b.m_bRF = b.m_bReverse = true;
    for (const CStickOption& s : sticks) {
      states.push_back({b, s, ButtonPageModel::AssignmentRowText(index, b, s)});
    }
  }
  return states;
}

std::vector<std::string> Texts(const std::vector<RowState>& states) {
  std::vector<std::string> texts;
  for (const RowState& s : states) texts.push_back(s.text);
  return texts;
}

class TextFitTest : public ::testing::Test {
 protected:
  // Runs `model`'s dialog; `check` looks at it once `ready` holds, then it is cancelled.
  void InDialog(PageModel& model, const std::function<bool(HWND)>& ready,
                const std::function<void(HWND)>& check) {
    Script script;
    script.Add(
        [&]() -> HWND {
          HWND w = FindDialog(model.Template().caption);
          return w != nullptr && ready(w) ? w : nullptr;
        },
        [&](HWND w) {
          check(w);
          ::PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
        });
    RunModalDialog(model, nullptr);
    EXPECT_FALSE(script.Failed()) << script.Failure();
  }

  PagesFixture f;
};

TEST_F(TextFitTest, ButtonPageRowsAtTheirWidest) {
  f.WriteFavourite("新規設定");
  f.WriteFavourite("新規設定10");
  SettingsSheet sheet(f.context);
  sheet.OpenOrRaise();
  HWND window = static_cast<HWND>(sheet.Window());
  ASSERT_NE(window, nullptr);
  HWND page = PropSheet_GetCurrentPageHwnd(window);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Overflows(page, kButtonPageTemplate), std::vector<std::string>{});
  for (int i = 0; i < ButtonPageIds::kRowCount; ++i) {
    HWND row = ::GetDlgItem(page, ButtonPageIds::RowValueId(i));
    const std::vector<RowState> states = RowStates(i);
    const RowState& widest = states[Widest(page, row, ControlKind::kStatic, Texts(states))];
    f.settings.SetPadButton(i, widest.button);
    f.settings.SetStickOption(widest.stick);
    sheet.RefreshButtonPage();
    EXPECT_EQ(TextOf(row), widest.text);
    EXPECT_TRUE(ShowsWhole(row, ControlKind::kStatic)) << "row " << i << " " << widest.text;
  }
  Screenshot(window, "fit-107-widest-rows");

  // Of all the texts a row can show, those a little too wide for the dialog font fit in a
  // narrower form without a tooltip; the rule measured on the row itself.
  for (const int i : {0, 8}) {
    HWND row = ::GetDlgItem(page, ButtonPageIds::RowValueId(i));
    const HFONT base = FontOf(page);
    ControlTexts texts;
    int natural = 0;
    int narrower = 0;
    int tipped = 0;
    std::string condensed;
    for (const RowState& state : RowStates(i)) {
      ::SetWindowTextW(row, Wide(state.text).c_str());
      texts.Fit(row, ControlKind::kStatic, base);
      const bool fits = MeasureControl(row, ControlKind::kStatic).Fits();
      EXPECT_EQ(TooltipOf(row), fits ? "" : state.text);
      if (fits && FontOf(row) == base) ++natural;
      if (fits && FontOf(row) != base) {
        ++narrower;
        condensed = state.text;
      }
      if (!fits) ++tipped;
    }
    std::printf("row %d: of %d texts %d fit in the dialog font, %d narrower, %d in a tooltip\n", i,
                natural + narrower + tipped, natural, narrower, tipped);
    ASSERT_FALSE(condensed.empty());
    ::SetWindowTextW(row, Wide(condensed).c_str());
    texts.Fit(row, ControlKind::kStatic, base);
    Screenshot(window, "fit-107-condensed-row-" + std::to_string(i));
    ::SendMessageW(row, WM_SETFONT, reinterpret_cast<WPARAM>(base), FALSE);
  }
}

// The stick dialogs with two-digit slow and turbo buttons and the live values at their
// widest; the detection dialog with its extra line.
TEST_F(TextFitTest, DialogsWithTheirLongestTexts) {
  CStickOption stick = f.settings.StickOption();
  stick.m_iDRel_ButtonS = stick.m_iDRel_ButtonT = 31;
  stick.m_iARel_ButtonS = stick.m_iARel_ButtonT = 31;
  stick.m_iARel_StillRegion = 300;
  f.settings.SetStickOption(stick);
  ControllerCaps caps;
  caps.hasAxis.fill(true);
  caps.dwPOVs = 1;
  caps.dwButtons = 32;
  DIJOYSTATE2 state{};
  state.lX = state.lY = -1000;
  f.Plug(caps, state);
  const auto live = [](HWND w) {
    return TextOf(::GetDlgItem(w, StickDialogIds::kLiveX)) == "-1000," &&
           TextOf(::GetDlgItem(w, StickDialogIds::kLiveY)) == "-1000";
  };
  const auto any = [](HWND) { return true; };
  {
    DigitalSpeedModel m(f.context);
    InDialog(m, any, [&](HWND w) {
      EXPECT_EQ(Overflows(w, m.Template()), std::vector<std::string>{});
      Screenshot(w, "fit-130");
    });
  }
  {
    AnalogRelativeModel m(f.context);
    InDialog(m, live, [&](HWND w) {
      EXPECT_EQ(Overflows(w, m.Template()), std::vector<std::string>{});
      Screenshot(w, "fit-135");
    });
  }
  {
    AnalogAbsoluteModel m(f.context);
    InDialog(m, live, [&](HWND w) {
      EXPECT_EQ(Overflows(w, m.Template()), std::vector<std::string>{});
      Screenshot(w, "fit-131");
    });
  }
  {
    DetectButtonModel m(f.context);
    m.m_strExtraMessage = kPickButtonExtraMessage;
    f.SetControllerState({});
    InDialog(m, any, [&](HWND w) {
      EXPECT_EQ(Overflows(w, m.Template()), std::vector<std::string>{});
      Screenshot(w, "fit-134");
    });
  }
  {
    InputNameModel m(f.context, false, "新規設定");
    InDialog(m, any, [&](HWND w) {
      EXPECT_EQ(Overflows(w, m.Template()), std::vector<std::string>{});
      Screenshot(w, "fit-138");
    });
  }
}

// The page of the favourites that follow the window in front, with its line of why it
// cannot work shown, and its rule dialog.
TEST_F(TextFitTest, AutoSwitchPageAndItsRuleDialog) {
  f.WriteFavourite("ゲーム");
  f.storage.SaveFocusRules({true, {{"game.exe", "", "ゲーム"}, {"firefox", "YouTube", "gone"}}});
  f.storage.SaveLastActivePage(MainSheetModel::kAutoSwitchPage);
  {
    SettingsSheet sheet(f.context);
    sheet.OpenOrRaise();
    HWND window = static_cast<HWND>(sheet.Window());
    ASSERT_NE(window, nullptr);
    HWND page = PropSheet_GetCurrentPageHwnd(window);
    ASSERT_TRUE(PumpUntil([&] {
      return TextOf(::GetDlgItem(page, AutoSwitchPageIds::kUnavailable)) ==
             kForegroundUnavailableText;
    }));
    EXPECT_EQ(Overflows(page, kAutoSwitchPageTemplate), std::vector<std::string>{});
    Screenshot(window, "fit-140");
  }
  FocusRuleModel m(f.context, {"game.exe", "Level", "gone"});
  InDialog(
      m, [](HWND) { return true; },
      [&](HWND w) {
        EXPECT_EQ(Overflows(w, m.Template()), std::vector<std::string>{});
        Screenshot(w, "fit-141");
      });
}

// The test page with every row shown at its widest (twelve buttons held).
TEST_F(TextFitTest, TestPageWithAControllerAtItsWidest) {
  ControllerCaps caps;
  caps.hasAxis.fill(true);
  caps.dwPOVs = 1;
  caps.dwButtons = 12;
  DIJOYSTATE2 state = PagesFixture::Pressed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  state.lX = state.lY = state.lZ = state.lRx = state.lRy = state.lRz = -1000;
  state.rglSlider[0] = state.rglSlider[1] = -1000;
  state.rgdwPOV[0] = 27000;
  f.Plug(caps, state);
  f.storage.SaveLastActivePage(MainSheetModel::kTestPage);
  SettingsSheet sheet(f.context);
  sheet.OpenOrRaise();
  HWND window = static_cast<HWND>(sheet.Window());
  ASSERT_NE(window, nullptr);
  HWND page = PropSheet_GetCurrentPageHwnd(window);
  ASSERT_TRUE(PumpUntil([&] { return TextOf(::GetDlgItem(page, 1010)) == "-1000"; }));
  EXPECT_EQ(Overflows(page, kTestPageTemplate), std::vector<std::string>{});
  Screenshot(window, "fit-136");
}

// The per-button sheet's pages: every drop-down item, the key box with the widest key
// name and with its prompt, the redo warning.
TEST_F(TextFitTest, PerButtonSheetPages) {
  HWND probe = nullptr;
  std::vector<std::string> keyNames;
  for (int k = 1; k < kKeyNameCount; ++k) keyNames.emplace_back(KeyName(k));
  for (int key : {0, -1}) {
    CPadButton record;
    record.m_eButtonType = BUTTON_KEYBOARD;
    record.m_eFunctionButton = FUNC_REDO;
    record.m_nKeyboardVKey = key;
    ButtonSheetModel model(3, record);
    ButtonSheetModel::s_nLastActivePage = ButtonSheetModel::kAssignPage;
    Script script;
    script.Add([] { return FindDialog(" ボタン 3"); },
               [&](HWND w) {
                 HWND page = PropSheet_GetCurrentPageHwnd(w);
                 if (key == -1) {
                   // Find the widest key name in the box, then show it.
                   HWND box = ::GetDlgItem(page, AssignPageIds::kEditKey);
                   const std::size_t widest = Widest(page, box, ControlKind::kEdit, keyNames);
                   probe = box;
                   ::SetWindowTextW(box, Wide(keyNames[widest]).c_str());
                 }
                 EXPECT_EQ(Overflows(page, kAssignPageTemplate), std::vector<std::string>{});
                 Screenshot(w, key == 0 ? "fit-133" : "fit-133-widest-key");
                 ::SendMessageW(w, PSM_SETCURSEL, ButtonSheetModel::kRapidPage, 0);
                 EXPECT_EQ(Overflows(PropSheet_GetCurrentPageHwnd(w), kRapidPageTemplate),
                           std::vector<std::string>{});
                 Screenshot(w, "fit-139");
                 ::PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
               });
    RunModalPropertySheet(model, nullptr);
    EXPECT_FALSE(script.Failed()) << script.Failure();
  }
  (void)probe;
}

}  // namespace
}  // namespace quillaro::test
