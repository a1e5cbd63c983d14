// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "support/template_texts.h"

#include <set>

#include "pages/assign_page_model.h"
#include "pages/auto_switch_page_model.h"
#include "pages/button_page_model.h"
#include "pages/stick_dialog_models.h"
#include "pages/test_page_model.h"
#include "settings/names.h"

namespace quillaro::test {
namespace {

// Works out which strings the controls of a dialog template can come to show, by feeding made-up
// input to the page models' own formatting. TextsOf chooses by resource id and pairs control ids
// with lists of texts. For the button page, each row combines all the records with all the stick
// marks; the other pages draw on name tables, button labels and sampled numbers.
template <class Names>
std::vector<std::string> Strings(const Names& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

// Every record a row can show: each button type with each of its names, each with the
// four rapid-fire and reverse suffixes.
std::vector<CPadButton> EveryRecord() {
  std::vector<CPadButton> base;
  // The default record takes part as well, beside those made from the three name tables.
  base.push_back(CPadButton{});
  for (int m = 0; m < static_cast<int>(g_MouseButtonNames.size()); ++m) {
    CPadButton b;
    b.m_eButtonType = BUTTON_MOUSE;
    b.m_eMouseButton = static_cast<EMouseButton>(m);
    base.push_back(b);
  }
  for (int k = 0; k < kKeyNameCount; ++k) {
    CPadButton b;
    b.m_eButtonType = BUTTON_KEYBOARD;
    b.m_nKeyboardVKey = k;
    base.push_back(b);
  }
  for (int f = 0; f < static_cast<int>(g_FunctionNames.size()); ++f) {
    CPadButton b;
    b.m_eButtonType = BUTTON_FUNCTION;
    b.m_eFunctionButton = static_cast<EFunctionButton>(f);
    base.push_back(b);
  }
  std::vector<CPadButton> all;
  for (const CPadButton& b : base) {
    // Bit 0 is rapid fire and bit 1 is reverse, so 0 gives neither, 1 rapid fire, 2 reverse and 3
    // both. Each base record therefore yields four.
    for (int flags = 0; flags < 4; ++flags) {
      CPadButton v = b;
      v.m_bRF = (flags & 1) != 0;
      v.m_bReverse = (flags & 2) != 0;
      all.push_back(v);
    }
  }
  return all;
}

// The stick options under which row `index` carries each of its marks, and none.
std::vector<CStickOption> EveryMark(int index) {
  std::vector<CStickOption> options;
  for (EStickMode mode : {STICK_ANALOG_RELATIVE, STICK_DIGITAL}) {
    for (bool slow : {true, false}) {
      CStickOption o;
      o.m_eMode = mode;
      // All four fields are cleared to -1, which is no row's index, so that only the one set below
      // can match the row.
      o.m_iARel_ButtonS = o.m_iARel_ButtonT = o.m_iDRel_ButtonS = o.m_iDRel_ButtonT = -1;
      // A reference, so that the assignment below lands in the option itself: digital mode with
      // slow set picks m_iDRel_ButtonS, relative mode without it m_iARel_ButtonT.
      int& field = mode == STICK_DIGITAL ? (slow ? o.m_iDRel_ButtonS : o.m_iDRel_ButtonT)
                                         : (slow ? o.m_iARel_ButtonS : o.m_iARel_ButtonT);
      field = index;
      options.push_back(o);
    }
  }
  CStickOption none;
  none.m_eMode = STICK_KEYBOARD;
  options.push_back(none);
  return options;
}

std::vector<std::string> RowTexts(int index) {
  // The set drops repeated texts, which arise when different stick options or records format
  // alike, and hands the rest back sorted.
  std::set<std::string> texts;
  const std::vector<CPadButton> records = EveryRecord();
  for (const CStickOption& stick : EveryMark(index)) {
    for (const CPadButton& b : records) {
      texts.insert(ButtonPageModel::AssignmentRowText(index, b, stick));
    }
  }
  return {texts.begin(), texts.end()};
}

std::vector<std::string> ButtonLabels(std::string (*label)(std::int32_t)) {
  std::vector<std::string> texts;
  // Runs from -1, the value EveryMark uses for no button, up to 31, which makes 33 labels.
  for (int b = -1; b < 32; ++b) texts.push_back(label(b));
  return texts;
}

std::vector<std::string> LiveValues(std::string (*format)(std::int32_t)) {
  std::vector<std::string> texts;
  // Samples both signs, zero and each number of digits up to four, instead of all 2001 values.
  for (int v : {-1000, -999, -100, -10, -1, 0, 1, 10, 100, 999, 1000}) texts.push_back(format(v));
  return texts;
}

// The step must be positive, or the loop would not end. The upper bound is included only when a
// step lands on it: 0 to 300 by 15 gives 21 texts, the last of them "300".
std::vector<std::string> Numbers(int from, int to, int step) {
  std::vector<std::string> texts;
  for (int v = from; v <= to; v += step) texts.push_back(std::to_string(v));
  return texts;
}

std::vector<ControlTexts> StickDialogTexts(bool relative) {
  std::vector<ControlTexts> controls = {
      {StickDialogIds::kTurboLabel, ButtonLabels(TurboButtonLabel)},
      {StickDialogIds::kSlowLabel, ButtonLabels(SlowButtonLabel)},
  };
  if (relative) {
    controls.push_back({StickDialogIds::kStillRegionValue, Numbers(0, 300, 15)});
    controls.push_back({StickDialogIds::kLiveX, LiveValues(LiveXText)});
    controls.push_back({StickDialogIds::kLiveY, LiveValues(LiveYText)});
  }
  return controls;
}

std::vector<ControlTexts> TestPageTexts() {
  std::vector<ControlTexts> controls;
  // Gives just "-1000", "0" and "1000".
  std::vector<std::string> axes = Numbers(-1000, 1000, 1000);
  axes.push_back("-999");
  for (int id : {1010, 1011, 1012, 1019, 1020, 1021, 1030, 1031}) controls.push_back({id, axes});
  controls.push_back({TestPageIds::kPovValue, {"-1", "0", "9000", "27000", "35999"}});
  // The buttons a gamepad has, all held; the row wraps onto its second line.
  DIJOYSTATE2 held{};
  // DirectInput marks a held button by the high bit of its byte, hence 0x80.
  for (int i = 0; i < 16; ++i) held.rgbButtons[i] = 0x80;
  controls.push_back({TestPageIds::kButtonsValue, {"", ButtonListText(held)}});
  controls.push_back({TestPageIds::kMessage, {"", kNoControllerText}});
  return controls;
}

}  // namespace

std::vector<std::string> LongFavouriteNames() {
  return {"ブラウザ用", std::string(60, 'W'),
          "とても長い名前のお気に入り設定（レースゲームとブラウザとメディアプレーヤー用）"};
}

std::vector<ControlTexts> TextsOf(const DialogTemplate& tmpl) {
  switch (tmpl.resourceId) {
    case ButtonPageIds::IDD: {
      std::vector<ControlTexts> controls;
      for (int i = 0; i < ButtonPageIds::kRowCount; ++i) {
        controls.push_back({ButtonPageIds::RowValueId(i), RowTexts(i), true});
      }
      controls.push_back({ButtonPageIds::IDC_FAVOURITES, LongFavouriteNames(), true});
      return controls;
    }
    case 130:
      return StickDialogTexts(false);
    case 135:
      return StickDialogTexts(true);
    case 131:
      return {{StickDialogIds::kLiveX, LiveValues(LiveXText)},
              {StickDialogIds::kLiveY, LiveValues(LiveYText)}};
    case AssignPageIds::IDD: {
      std::vector<std::string> options = Strings(g_ScrollNames);
      options.emplace_back(kNoOptionText);
      return {{AssignPageIds::kComboMouseButton, Strings(g_MouseButtonNames)},
              {AssignPageIds::kComboFunction, Strings(g_FunctionNames)},
              {AssignPageIds::kComboOption, options},
              {AssignPageIds::kSpecialMessage, {"", kRedoWarningText}}};
    }
    case DetectButtonIds::IDD:
      return {{DetectButtonIds::IDC_EXTRA_MESSAGE, {"", "（キャンセルで無効にする）"}}};
    case TestPageIds::IDD:
      return TestPageTexts();
    case AutoSwitchPageIds::IDD: {
      std::vector<std::string> rows;
      for (const std::string& name : LongFavouriteNames()) {
        rows.push_back(AutoSwitchPageModel::RuleRowText({"game.exe", "", name}, true));
        rows.push_back(AutoSwitchPageModel::RuleRowText({"firefox", "YouTube", name}, false));
      }
      return {{AutoSwitchPageIds::kUnavailable,
               {"", kForegroundUnavailableText, kNoActiveWindowText, kWaylandForegroundText}},
              {AutoSwitchPageIds::kRules, rows, true}};
    }
    case FocusRuleIds::IDD:
      // A drop-down list has no tooltip: names a user gives, the usual one marked missing.
      return {{FocusRuleIds::kFavourite,
               {"新規設定", LongFavouriteNames().front(),
                LongFavouriteNames().front() + "（見つかりません）"}}};
    default:
      return {};
  }
}

std::vector<const DialogTemplate*> AllTemplates() {
  return {&kButtonPageTemplate,           &kStickPageTemplate,
          &kDigitalSpeedDialogTemplate,   &kAnalogAbsoluteDialogTemplate,
          &kAssignPageTemplate,           &kDetectButtonDialogTemplate,
          &kAnalogRelativeDialogTemplate, &kTestPageTemplate,
          &kInputNameDialogTemplate,      &kRapidPageTemplate,
          &kAutoSwitchPageTemplate,       &kFocusRuleDialogTemplate};
}

}  // namespace quillaro::test
