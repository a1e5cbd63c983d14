// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The dialog templates of the settings windows, as plain data: every control with its
// identifier, kind, flags, text and rectangle in dialog units. Every front end builds its
// windows from these and addresses controls by their identifiers; the page models
// (src/pages) fill them.
//
// Dialog units are those of Windows dialog templates, so that the Win32 front end takes
// the rectangles as they stand: horizontally a quarter of the dialog font's average
// character width, vertically an eighth of its height. Every dialog uses the font
// kDialogFontFace at kDialogFontPoints.
//
// A control kind implies its styles in every front end: a list box notifies selection
// changes and has a vertical scroll bar, a border and no integral height; an edit box has a
// border and scrolls horizontally; a drop-down list has a vertical scroll bar; a slider is
// a horizontal trackbar with automatic ticks above its channel; radio buttons and check
// boxes are automatic. A host needs no grouping of radio buttons: the models set the check
// state of every radio after every click.
#pragma once

#include <span>

#include "build_info.h"
#include "pages/dialog_results.h"
#include "settings/records.h"

namespace quillaro {

inline constexpr const char* kDialogFontFace = "ＭＳ Ｐゴシック";
inline constexpr int kDialogFontPoints = 9;

enum class ControlKind {
  kStatic,         // left-aligned text
  kStaticCentre,   // centred text
  kGroupBox,       // a frame with a caption
  kPushButton,     //
  kDefPushButton,  // the default button (Enter)
  kRadio,          // radio button
  kCheckBox,       // check box
  kEdit,           // single-line edit box
  kComboList,      // drop-down list, not editable; the height is that of the open list
  kListBox,        // list box
  kSlider,         // horizontal trackbar
  kIcon,           // the application icon (icon 128), at the icon's own size
};

// Optional style bits of a control.
enum ControlFlag : unsigned {
  kFlagNone = 0,
  kFlagDisabled = 1u << 0,  // starts disabled
  kFlagReadOnly = 1u << 1,  // edit: read-only
  // List box: its items are kept in order. The model orders them (ListBoxOrder), so a host
  // shows them in the order given and must not sort them itself.
  kFlagSorted = 1u << 2,
  kFlagTabStop = 1u << 3,  // takes the focus with Tab
  kFlagHidden = 1u << 4,   // starts hidden (not WS_VISIBLE); the model shows it
};

inline constexpr int kNoId = -1;  // a control that code never addresses

// The labels at the two ends of the slider that sets `Member`, from its RecordField.
template <auto Member>
inline constexpr const char* kLowestText = FieldOf<Member>().slider->lowestText;
template <auto Member>
inline constexpr const char* kHighestText = FieldOf<Member>().slider->highestText;

struct ControlTemplate {
  int id;  // kNoId for fixed texts
  ControlKind kind;
  const char* text;  // UTF-8
  int x, y, cx, cy;  // dialog units
  unsigned flags = kFlagNone;
};

enum class DialogStyle {
  kPage,   // a page of a property sheet: a child window without caption
  kModal,  // a modal dialog: pop-up, caption, system menu, modal frame
};

struct DialogTemplate {
  int resourceId;
  const char* caption;  // UTF-8; a page's tab label
  int cx, cy;           // dialog units
  std::span<const ControlTemplate> controls;
  DialogStyle style = DialogStyle::kModal;
};

// Control identifiers of each template.

struct ButtonPageIds {  // dialog 107, the button page
  static constexpr int IDD = 107;
  static constexpr int IDC_FAVOURITES = 1073;
  static constexpr int IDC_RENAME = 1074;
  static constexpr int IDC_COPY = 1075;
  static constexpr int IDC_NEW = 1076;
  static constexpr int IDC_DELETE = 1077;
  static constexpr int IDC_SETTING = 1094;
  static constexpr int kRowCount = 16;
  // Row i: label 1000 + 2i, value 1001 + 2i.
  static constexpr int RowLabelId(int i) { return 1000 + 2 * i; }
  static constexpr int RowValueId(int i) { return 1001 + 2 * i; }
};

struct StickPageIds {  // dialog 108, the stick page
  static constexpr int IDD = 108;
  static constexpr int kRadioAnalogRelative = 1020;
  static constexpr int kRadioAnalogAbsolute = 1022;
  static constexpr int kRadioDigital = 1030;
  static constexpr int kRadioKeyboard = 1031;
  static constexpr int kSetAnalogRelative = 1029;
  static constexpr int kSetAnalogAbsolute = 1023;
  static constexpr int kSetDigital = 1024;
};

struct StickDialogIds {  // what dialogs 130, 131 and 135 share
  static constexpr int kTurboLabel = 1044;
  static constexpr int kSlowLabel = 1045;
  static constexpr int kTurboButton = 1018;
  static constexpr int kSlowButton = 1019;
  static constexpr int kSpeedSlider = 1031;
  static constexpr int kSpeedTSlider = 1032;
  static constexpr int kSpeedSSlider = 1033;
  static constexpr int kStillRegionSlider = 1052;  // dialog 135
  static constexpr int kStillRegionValue = 1053;   // dialog 135
  static constexpr int kLiveX = 1054;
  static constexpr int kLiveY = 1055;
};

struct AssignPageIds {  // dialog 133, the assignment page of the per-button sheet
  static constexpr int IDD = 133;
  static constexpr int kRadioNone = 1035;
  static constexpr int kRadioMouse = 1036;
  static constexpr int kRadioKeyboard = 1037;
  static constexpr int kEditKey = 1040;
  static constexpr int kRadioFunction = 1044;
  static constexpr int kComboFunction = 1066;
  static constexpr int kComboMouseButton = 1068;
  static constexpr int kComboOption = 1069;
  static constexpr int kSpecialMessage = 1092;
};

struct DetectButtonIds {  // dialog 134, the button detection dialog
  static constexpr int IDD = 134;
  static constexpr int IDC_EXTRA_MESSAGE = 1046;
  static constexpr int IDC_NO_CONTROLLER = 1047;
};

struct TestPageIds {  // dialog 136, the controller test page
  static constexpr int IDD = 136;
  static constexpr int kMessage = 1055;
  static constexpr int kPovValue = 1040;
  static constexpr int kPovLabel = 1047;
  static constexpr int kButtonsValue = 1041;
  static constexpr int kButtonsLabel = 1048;
};

struct InputNameIds {  // dialog 138, the name input dialog
  static constexpr int IDD = 138;
  static constexpr int IDC_NAME = 1078;
};

struct RapidPageIds {  // dialog 139, the rapid-fire page of the per-button sheet
  static constexpr int IDD = 139;
  static constexpr int kSliderSpeed = 1031;
  static constexpr int kCheckRF = 1042;
  static constexpr int kCheckReverse = 1082;
  static constexpr int kSliderWaitTime = 1083;
  static constexpr int kFirstRFLabel = 1085;  // the texts 1085..1090 go with the sliders
  static constexpr int kLastRFLabel = 1090;
};

struct AutoSwitchPageIds {  // dialog 140, the page of the favourites that follow the window
  static constexpr int IDD = 140;
  static constexpr int kEnable = 1100;
  static constexpr int kUnavailable = 1101;
  static constexpr int kRules = 1102;
  static constexpr int kAdd = 1103;
  static constexpr int kEdit = 1104;
  static constexpr int kDelete = 1105;
  static constexpr int kUp = 1106;
  static constexpr int kDown = 1107;
};

struct FocusRuleIds {  // dialog 141, one rule
  static constexpr int IDD = 141;
  static constexpr int kProgram = 1110;
  static constexpr int kTitle = 1111;
  static constexpr int kFavourite = 1112;
  static constexpr int kPick = 1113;
  static constexpr int kPickMessage = 1114;
};

// Dialog 107, the button page. Rows 0 to 7 form the left column, rows 8 to 15 the right
// one; row i sits at y 20 + 12 * (i mod 8).
inline constexpr ControlTemplate kButtonPageControls[] = {
    {kNoId, ControlKind::kGroupBox, "現在の割り当て", 8, 7, 204, 143},
    {1000, ControlKind::kStatic, "ボタン0：", 15, 20, 25, 8},
    {1001, ControlKind::kStatic, "", 44, 20, 68, 8},
    {1002, ControlKind::kStatic, "ボタン1：", 15, 32, 25, 8},
    {1003, ControlKind::kStatic, "", 44, 32, 68, 8},
    {1004, ControlKind::kStatic, "ボタン2：", 15, 44, 25, 8},
    {1005, ControlKind::kStatic, "", 44, 44, 68, 8},
    {1006, ControlKind::kStatic, "ボタン3：", 15, 56, 25, 8},
    {1007, ControlKind::kStatic, "", 44, 56, 68, 8},
    {1008, ControlKind::kStatic, "ボタン4：", 15, 68, 25, 8},
    {1009, ControlKind::kStatic, "", 44, 68, 68, 8},
    {1010, ControlKind::kStatic, "ボタン5：", 15, 80, 25, 8},
    {1011, ControlKind::kStatic, "", 44, 80, 68, 8},
    {1012, ControlKind::kStatic, "ボタン6：", 15, 92, 25, 8},
    {1013, ControlKind::kStatic, "", 44, 92, 68, 8},
    {1014, ControlKind::kStatic, "ボタン7：", 15, 104, 25, 8},
    {1015, ControlKind::kStatic, "", 44, 104, 68, 8},
    {1016, ControlKind::kStatic, "ボタン8：", 115, 20, 25, 8},
    {1017, ControlKind::kStatic, "", 149, 20, 60, 8},
    {1018, ControlKind::kStatic, "ボタン9：", 115, 32, 28, 8},
    {1019, ControlKind::kStatic, "", 149, 32, 60, 8},
    {1020, ControlKind::kStatic, "ボタン10：", 115, 44, 28, 8},
    {1021, ControlKind::kStatic, "", 149, 44, 60, 8},
    {1022, ControlKind::kStatic, "ボタン11：", 115, 56, 28, 8},
    {1023, ControlKind::kStatic, "", 149, 56, 60, 8},
    {1024, ControlKind::kStatic, "ボタン12：", 115, 68, 28, 8},
    {1025, ControlKind::kStatic, "", 149, 68, 60, 8},
    {1026, ControlKind::kStatic, "ボタン13：", 115, 80, 28, 8},
    {1027, ControlKind::kStatic, "", 149, 80, 60, 8},
    {1028, ControlKind::kStatic, "ボタン14：", 115, 92, 28, 8},
    {1029, ControlKind::kStatic, "", 149, 92, 60, 8},
    {1030, ControlKind::kStatic, "ボタン15：", 115, 104, 28, 8},
    {1031, ControlKind::kStatic, "", 149, 104, 60, 8},
    {ButtonPageIds::IDC_SETTING, ControlKind::kPushButton, "設定", 86, 128, 50, 14, kFlagTabStop},
    {kNoId, ControlKind::kGroupBox, "お気に入り設定", 8, 170, 204, 93},
    {ButtonPageIds::IDC_FAVOURITES, ControlKind::kListBox, "", 14, 185, 129, 68,
     kFlagSorted | kFlagTabStop},
    {ButtonPageIds::IDC_NEW, ControlKind::kPushButton, "新規作成", 154, 187, 50, 14, kFlagTabStop},
    {ButtonPageIds::IDC_COPY, ControlKind::kPushButton, "コピー", 154, 205, 50, 14, kFlagTabStop},
    {ButtonPageIds::IDC_RENAME, ControlKind::kPushButton, "名前変更", 154, 223, 50, 14,
     kFlagTabStop},
    {ButtonPageIds::IDC_DELETE, ControlKind::kPushButton, "削除", 154, 241, 50, 14, kFlagTabStop},
};
inline constexpr DialogTemplate kButtonPageTemplate{
    ButtonPageIds::IDD, "ボタン設定", 222, 274, kButtonPageControls, DialogStyle::kPage};

// Dialog 108, the stick page.
inline constexpr ControlTemplate kStickPageControls[] = {
    {kNoId, ControlKind::kStatic, "スティックや十字キーの役割を決めます。", 9, 3, 121, 8},
    {kNoId, ControlKind::kStatic, "モードを選んでください。", 9, 13, 71, 8},
    {kNoId, ControlKind::kGroupBox, "アナログマウスモード", 5, 29, 211, 105},
    {1026, ControlKind::kStatic, "スティックにアナログ入力が可能な時に使用します。", 13, 43, 150,
     8},
    {StickPageIds::kRadioAnalogRelative, ControlKind::kRadio,
     "アナログ相対　　　スティックの移動量でカーソルが動きます", 12, 62, 187, 10, kFlagTabStop},
    {StickPageIds::kSetAnalogRelative, ControlKind::kPushButton, "設定", 162, 74, 37, 14,
     kFlagTabStop},
    {StickPageIds::kRadioAnalogAbsolute, ControlKind::kRadio,
     "アナログ絶対　　　スティックの位置とカーソル座標が対応します", 12, 99, 199, 10, kFlagTabStop},
    {StickPageIds::kSetAnalogAbsolute, ControlKind::kPushButton, "設定", 162, 111, 37, 14,
     kFlagTabStop},
    {kNoId, ControlKind::kGroupBox, "デジタルマウスモード", 5, 143, 211, 61},
    {1025, ControlKind::kStatic, "アナログスティックがない時、又は十字キーしかない時に使用します",
     13, 157, 195, 8},
    {StickPageIds::kRadioDigital, ControlKind::kRadio, "デジタルマウス", 12, 174, 60, 10,
     kFlagTabStop},
    {StickPageIds::kSetDigital, ControlKind::kPushButton, "設定", 162, 186, 37, 14, kFlagTabStop},
    {kNoId, ControlKind::kGroupBox, "キーボードモード", 5, 216, 211, 43},
    {kNoId, ControlKind::kStatic, "十字キーをキーボードの↑↓←→キーとして使用します", 13, 229, 162,
     8},
    {StickPageIds::kRadioKeyboard, ControlKind::kRadio, "キーボード", 12, 241, 47, 10,
     kFlagTabStop},
};
inline constexpr DialogTemplate kStickPageTemplate{StickPageIds::IDD,  "スティック設定",  221, 274,
                                                   kStickPageControls, DialogStyle::kPage};

// Dialog 130, the speeds of the digital stick mode.
inline constexpr ControlTemplate kDigitalSpeedDialogControls[] = {
    {kNoId, ControlKind::kGroupBox, "移動スピード", 3, 9, 223, 155},
    {kNoId, ControlKind::kStatic, "・通常スピード", 11, 28, 42, 8},
    {StickDialogIds::kSpeedSlider, ControlKind::kSlider, "", 24, 37, 112, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, kLowestText<&CStickOption::m_iDRel_Speed>, 12, 44, 11, 8},
    {kNoId, ControlKind::kStatic, kHighestText<&CStickOption::m_iDRel_Speed>, 139, 44, 39, 8},
    {StickDialogIds::kTurboLabel, ControlKind::kStatic, "・ターボボタンが押されている間のスピード",
     11, 74, 169, 8},
    {StickDialogIds::kSpeedTSlider, ControlKind::kSlider, "", 24, 84, 112, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, kLowestText<&CStickOption::m_iDRel_SpeedT>, 8, 92, 15, 8},
    {kNoId, ControlKind::kStatic, kHighestText<&CStickOption::m_iDRel_SpeedT>, 139, 92, 39, 8},
    {StickDialogIds::kTurboButton, ControlKind::kPushButton, "ボタン設定", 180, 88, 38, 14,
     kFlagTabStop},
    {StickDialogIds::kSlowLabel, ControlKind::kStatic, "・スローボタンが押されている間のスピード",
     11, 122, 182, 8},
    {StickDialogIds::kSpeedSSlider, ControlKind::kSlider, "", 24, 133, 112, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, kLowestText<&CStickOption::m_iDRel_SpeedS>, 15, 140, 8, 8},
    {kNoId, ControlKind::kStatic, kHighestText<&CStickOption::m_iDRel_SpeedS>, 139, 140, 36, 8},
    {StickDialogIds::kSlowButton, ControlKind::kPushButton, "ボタン設定", 180, 136, 38, 14,
     kFlagTabStop},
    {IDOK, ControlKind::kDefPushButton, "OK", 58, 174, 50, 14, kFlagTabStop},
    {IDCANCEL, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 121, 174, 50, 14, kFlagTabStop},
};
inline constexpr DialogTemplate kDigitalSpeedDialogTemplate{
    130, "マウス移動 - デジタルモードの設定", 231, 194, kDigitalSpeedDialogControls};

// Dialog 131, the calibration of the analog absolute stick mode.
inline constexpr ControlTemplate kAnalogAbsoluteDialogControls[] = {
    {kNoId, ControlKind::kStatic, "スティックの動く範囲は円形ですが画面は四角いため、", 4, 5, 159,
     8},
    {kNoId, ControlKind::kStatic, "円形で四角を囲うよう調整を行う必要があります。", 4, 15, 143, 8},
    {kNoId, ControlKind::kStatic, "スティックを左上いっぱいまで動かしてください。", 4, 29, 138, 8},
    {kNoId, ControlKind::kGroupBox, "", 27, 42, 118, 39},
    {kNoId, ControlKind::kStatic, "現在の入力値：", 37, 60, 46, 8},
    {kNoId, ControlKind::kStatic, "（", 90, 60, 8, 8},
    {StickDialogIds::kLiveX, ControlKind::kStaticCentre, "-1000", 96, 60, 18, 8},
    {StickDialogIds::kLiveY, ControlKind::kStaticCentre, "-1000", 114, 60, 18, 8},
    {kNoId, ControlKind::kStatic, "）", 134, 60, 8, 8},
    {kNoId, ControlKind::kStatic, "この値が隅の座標として設定されます。", 6, 87, 115, 8},
    {kNoId, ControlKind::kStatic, "設定は完了するには何かボタンを押してください。", 6, 99, 142, 8},
    {IDOK, ControlKind::kDefPushButton, "OK", 30, 117, 50, 14, kFlagTabStop},
    {IDCANCEL, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 93, 117, 50, 14, kFlagTabStop},
};
inline constexpr DialogTemplate kAnalogAbsoluteDialogTemplate{
    131, "マウス移動 - アナログ絶対モードの設定", 173, 135, kAnalogAbsoluteDialogControls};

// Dialog 133, the assignment page of the per-button sheet.
inline constexpr ControlTemplate kAssignPageControls[] = {
    {kNoId, ControlKind::kStatic, "機能：", 5, 5, 18, 8},
    {AssignPageIds::kRadioMouse, ControlKind::kRadio, "マウス", 14, 18, 35, 10, kFlagTabStop},
    {AssignPageIds::kComboMouseButton, ControlKind::kComboList, "", 22, 30, 85, 120, kFlagTabStop},
    {AssignPageIds::kRadioKeyboard, ControlKind::kRadio, "キーボード", 14, 52, 47, 10},
    {AssignPageIds::kEditKey, ControlKind::kEdit, "", 22, 64, 114, 14,
     kFlagReadOnly | kFlagTabStop},
    {AssignPageIds::kRadioFunction, ControlKind::kRadio, "ファンクション", 14, 86, 55, 10},
    {AssignPageIds::kComboFunction, ControlKind::kComboList, "", 22, 97, 98, 120, kFlagTabStop},
    {AssignPageIds::kComboOption, ControlKind::kComboList, "", 140, 97, 48, 120, kFlagTabStop},
    {AssignPageIds::kSpecialMessage, ControlKind::kStatic, "特別メッセージ", 24, 112, 155, 8},
    {AssignPageIds::kRadioNone, ControlKind::kRadio, "使用しない", 14, 124, 47, 10},
};
inline constexpr DialogTemplate kAssignPageTemplate{
    AssignPageIds::IDD, "割り当て", 207, 144, kAssignPageControls, DialogStyle::kPage};

// Dialog 134, the button detection dialog. The text of 1046 is a placeholder, always
// replaced when the dialog opens. 1047 shows while no controller is attached; the dialog
// is one line higher than its texts need for it, the Cancel button below that line.
inline constexpr ControlTemplate kDetectButtonDialogControls[] = {
    {IDCANCEL, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 38, 47, 50, 14, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "設定を行いたいボタンを押してください", 9, 8, 109, 8},
    {DetectButtonIds::IDC_EXTRA_MESSAGE, ControlKind::kStaticCentre, "Extra Message", 10, 23, 105,
     8},
    {DetectButtonIds::IDC_NO_CONTROLLER, ControlKind::kStaticCentre,
     "コントローラーが接続されていません", 9, 34, 109, 8, kFlagHidden},
};
inline constexpr DialogTemplate kDetectButtonDialogTemplate{DetectButtonIds::IDD, "ボタン検出", 127,
                                                            67, kDetectButtonDialogControls};

// Dialog 135, the dead zone and speeds of the analog relative stick mode.
inline constexpr ControlTemplate kAnalogRelativeDialogControls[] = {
    {kNoId, ControlKind::kGroupBox, "静止状態の範囲", 3, 9, 223, 114},
    {kNoId, ControlKind::kStatic, "現在の入力値：", 58, 30, 46, 8},
    {kNoId, ControlKind::kStatic, "（", 111, 30, 8, 8},
    {StickDialogIds::kLiveX, ControlKind::kStaticCentre, "-1000", 117, 30, 18, 8},
    {StickDialogIds::kLiveY, ControlKind::kStaticCentre, "-1000", 135, 30, 18, 8},
    {kNoId, ControlKind::kStatic, "）", 155, 30, 8, 8},
    {kNoId, ControlKind::kStatic,
     "スティックは手を離した時にピッタリ ( 0, 0) で止まるわけではありません。", 12, 49, 210, 8},
    {kNoId, ControlKind::kStatic, "表示されている入力値を参考に静止状態の範囲を決めてください。",
     12, 60, 191, 8},
    {StickDialogIds::kStillRegionSlider, ControlKind::kSlider, "", 19, 84, 174, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, kLowestText<&CStickOption::m_iARel_StillRegion>, 8, 91, 8, 8},
    {kNoId, ControlKind::kStatic, kHighestText<&CStickOption::m_iARel_StillRegion>, 195, 92, 11, 8},
    {StickDialogIds::kStillRegionValue, ControlKind::kStatic, "100", 44, 104, 11, 8},
    {kNoId, ControlKind::kStatic, "以下のX値又はY値ではカーソルは動かさない", 58, 104, 134, 8},
    {kNoId, ControlKind::kGroupBox, "移動スピード", 3, 130, 223, 146},
    {kNoId, ControlKind::kStatic, "・通常スピード", 8, 143, 169, 8},
    {StickDialogIds::kSpeedSlider, ControlKind::kSlider, "", 20, 153, 135, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, kLowestText<&CStickOption::m_iARel_Speed>, 9, 161, 11, 8},
    {kNoId, ControlKind::kStatic, kHighestText<&CStickOption::m_iARel_Speed>, 156, 160, 39, 8},
    {StickDialogIds::kTurboLabel, ControlKind::kStatic, "・ターボボタンが押されている間のスピード",
     8, 187, 169, 8},
    {StickDialogIds::kSpeedTSlider, ControlKind::kSlider, "", 20, 199, 135, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, kLowestText<&CStickOption::m_iARel_SpeedT>, 7, 207, 15, 8},
    {kNoId, ControlKind::kStatic, kHighestText<&CStickOption::m_iARel_SpeedT>, 156, 205, 15, 8},
    {StickDialogIds::kTurboButton, ControlKind::kPushButton, "ボタン設定", 182, 201, 38, 14,
     kFlagTabStop},
    {StickDialogIds::kSlowLabel, ControlKind::kStatic, "・スローボタンが押されている間のスピード",
     8, 235, 182, 8},
    {StickDialogIds::kSpeedSSlider, ControlKind::kSlider, "", 20, 248, 135, 15, kFlagTabStop},
    {kNoId, ControlKind::kStatic, kLowestText<&CStickOption::m_iARel_SpeedS>, 9, 256, 8, 8},
    {kNoId, ControlKind::kStatic, kHighestText<&CStickOption::m_iARel_SpeedS>, 156, 254, 11, 8},
    {StickDialogIds::kSlowButton, ControlKind::kPushButton, "ボタン設定", 182, 249, 38, 14,
     kFlagTabStop},
    {IDOK, ControlKind::kDefPushButton, "OK", 58, 287, 50, 14, kFlagTabStop},
    {IDCANCEL, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 121, 287, 50, 14, kFlagTabStop},
};
inline constexpr DialogTemplate kAnalogRelativeDialogTemplate{
    135, "マウス移動 - アナログ相対モードの設定", 231, 319, kAnalogRelativeDialogControls};

// Dialog 136, the controller test page. Every label and value field but the buttons value
// starts disabled.
inline constexpr ControlTemplate kTestPageControls[] = {
    {kNoId, ControlKind::kGroupBox, "コントローラーからの受信信号", 7, 7, 206, 194},
    {1013, ControlKind::kStatic, "X 軸：", 26, 22, 37, 7, kFlagDisabled},
    {1010, ControlKind::kStatic, "0", 90, 22, 66, 7, kFlagDisabled},
    {1014, ControlKind::kStatic, "Y 軸：", 26, 33, 37, 7, kFlagDisabled},
    {1011, ControlKind::kStatic, "0", 90, 33, 66, 7, kFlagDisabled},
    {1015, ControlKind::kStatic, "Z 軸：", 26, 44, 37, 7, kFlagDisabled},
    {1012, ControlKind::kStatic, "0", 90, 44, 66, 7, kFlagDisabled},
    {1016, ControlKind::kStatic, "X 回転：", 26, 55, 37, 7, kFlagDisabled},
    {1019, ControlKind::kStatic, "0", 90, 55, 66, 7, kFlagDisabled},
    {1017, ControlKind::kStatic, "Y 回転：", 26, 66, 37, 7, kFlagDisabled},
    {1020, ControlKind::kStatic, "0", 90, 66, 66, 7, kFlagDisabled},
    {1018, ControlKind::kStatic, "Z 回転：", 26, 77, 37, 7, kFlagDisabled},
    {1021, ControlKind::kStatic, "0", 90, 77, 66, 7, kFlagDisabled},
    {1022, ControlKind::kStatic, "スライダー0", 26, 88, 37, 7, kFlagDisabled},
    {1030, ControlKind::kStatic, "0", 90, 88, 66, 7, kFlagDisabled},
    {1023, ControlKind::kStatic, "スライダー1：", 26, 99, 45, 7, kFlagDisabled},
    {1031, ControlKind::kStatic, "0", 90, 99, 66, 7, kFlagDisabled},
    {TestPageIds::kPovLabel, ControlKind::kStatic, "POV（方向入力器）：", 26, 110, 54, 7,
     kFlagDisabled},
    {TestPageIds::kPovValue, ControlKind::kStatic, "0", 90, 110, 66, 7, kFlagDisabled},
    {TestPageIds::kButtonsLabel, ControlKind::kStatic, "ボタン：", 26, 121, 47, 7, kFlagDisabled},
    {TestPageIds::kButtonsValue, ControlKind::kStatic, "", 90, 122, 102, 16},
    {TestPageIds::kMessage, ControlKind::kStatic, "ジョイスティックが繋がっていません", 58, 157,
     104, 8},
    {kNoId, ControlKind::kStatic, "（信号テストのためパッドの機能は全て解除中です", 36, 171, 146,
     8},
    {kNoId, ControlKind::kStatic, "有効に戻すには画面を切り替えてください。）", 41, 181, 128, 8},
    {kNoId, ControlKind::kGroupBox, "バージョン情報", 7, 211, 206, 52},
    {kNoId, ControlKind::kIcon, "", 23, 231, 20, 20},
    {kNoId, ControlKind::kStatic, kVersionText, 76, 229, 119, 8},
};
inline constexpr DialogTemplate kTestPageTemplate{
    TestPageIds::IDD, "コントローラーのテスト", 222, 274, kTestPageControls, DialogStyle::kPage};

// Dialog 138, the name input dialog.
inline constexpr ControlTemplate kInputNameDialogControls[] = {
    {kNoId, ControlKind::kStatic, "設定名を入力してください", 6, 7, 74, 8},
    {InputNameIds::IDC_NAME, ControlKind::kEdit, "", 7, 19, 74, 14, kFlagTabStop},
    {IDOK, ControlKind::kDefPushButton, "OK", 10, 41, 31, 14, kFlagTabStop},
    {IDCANCEL, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 49, 41, 31, 14, kFlagTabStop},
};
inline constexpr DialogTemplate kInputNameDialogTemplate{InputNameIds::IDD, "名前入力", 90, 61,
                                                         kInputNameDialogControls};

// Dialog 139, the rapid-fire page of the per-button sheet.
inline constexpr ControlTemplate kRapidPageControls[] = {
    {kNoId, ControlKind::kGroupBox, "連打", 4, 5, 197, 101},
    {RapidPageIds::kCheckRF, ControlKind::kCheckBox, "連打を使用する", 8, 19, 68, 10, kFlagTabStop},
    {1085, ControlKind::kStatic, "スピード：", 9, 34, 28, 8},
    {RapidPageIds::kSliderSpeed, ControlKind::kSlider, "", 25, 42, 142, 15, kFlagTabStop},
    {1086, ControlKind::kStatic, kLowestText<&CPadButton::m_iRFSpeed>, 19, 48, 8, 8},
    {1087, ControlKind::kStatic, kHighestText<&CPadButton::m_iRFSpeed>, 172, 48, 25, 8},
    {1088, ControlKind::kStatic, "ボタンを押してから連打開始までの待ち時間：", 9, 71, 131, 8},
    {RapidPageIds::kSliderWaitTime, ControlKind::kSlider, "", 25, 80, 142, 15, kFlagTabStop},
    {1089, ControlKind::kStatic, kLowestText<&CPadButton::m_iRFWaitTime>, 18, 86, 8, 8},
    {1090, ControlKind::kStatic, kHighestText<&CPadButton::m_iRFWaitTime>, 171, 86, 11, 8},
    {kNoId, ControlKind::kGroupBox, "その他", 4, 113, 197, 35},
    {RapidPageIds::kCheckReverse, ControlKind::kCheckBox,
     "反転　　（ボタンOFF中にON、OFF中にONの状態になります）", 9, 129, 189, 10, kFlagTabStop},
};
inline constexpr DialogTemplate kRapidPageTemplate{RapidPageIds::IDD,  "連打・その他",    207, 160,
                                                   kRapidPageControls, DialogStyle::kPage};

// Dialog 140, the page of the favourites that follow the window in front. 1101 shows only
// where the feature cannot work, and says why.
inline constexpr ControlTemplate kAutoSwitchPageControls[] = {
    {AutoSwitchPageIds::kEnable, ControlKind::kCheckBox, "前面のウィンドウでお気に入りを切り替える",
     8, 7, 204, 10, kFlagTabStop},
    {AutoSwitchPageIds::kUnavailable, ControlKind::kStatic, "", 8, 20, 204, 8, kFlagHidden},
    {kNoId, ControlKind::kGroupBox, "切り替えの規則", 8, 32, 204, 230},
    {kNoId, ControlKind::kStatic,
     "上の規則から順に調べ、最初に合った規則のお気に入りにします。合う規則がなければ、手で選んだお"
     "気に入りに戻ります。",
     14, 45, 190, 24},
    {kNoId, ControlKind::kStatic, "プログラム ｜ タイトルの一部 → お気に入り", 14, 72, 190, 8},
    {AutoSwitchPageIds::kRules, ControlKind::kListBox, "", 14, 82, 190, 150, kFlagTabStop},
    {AutoSwitchPageIds::kAdd, ControlKind::kPushButton, "追加", 14, 238, 34, 14, kFlagTabStop},
    {AutoSwitchPageIds::kEdit, ControlKind::kPushButton, "編集", 53, 238, 34, 14, kFlagTabStop},
    {AutoSwitchPageIds::kDelete, ControlKind::kPushButton, "削除", 92, 238, 34, 14, kFlagTabStop},
    {AutoSwitchPageIds::kUp, ControlKind::kPushButton, "上へ", 131, 238, 34, 14, kFlagTabStop},
    {AutoSwitchPageIds::kDown, ControlKind::kPushButton, "下へ", 170, 238, 34, 14, kFlagTabStop},
};
inline constexpr DialogTemplate kAutoSwitchPageTemplate{
    AutoSwitchPageIds::IDD, "自動切替", 222, 274, kAutoSwitchPageControls, DialogStyle::kPage};

// Dialog 141, one rule of the page 140. 1114 shows while a window is being picked.
inline constexpr ControlTemplate kFocusRuleDialogControls[] = {
    {kNoId, ControlKind::kStatic, "プログラム：", 7, 10, 62, 8},
    {FocusRuleIds::kProgram, ControlKind::kEdit, "", 72, 7, 121, 14, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "タイトルの一部：", 7, 28, 62, 8},
    {FocusRuleIds::kTitle, ControlKind::kEdit, "", 72, 25, 121, 14, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "お気に入り：", 7, 46, 62, 8},
    {FocusRuleIds::kFavourite, ControlKind::kComboList, "", 72, 43, 121, 120, kFlagTabStop},
    {kNoId, ControlKind::kStatic, "タイトルの一部が空ならどれにも合います。", 7, 62, 186, 8},
    {FocusRuleIds::kPick, ControlKind::kPushButton, "ウィンドウから取得", 7, 75, 80, 14,
     kFlagTabStop},
    {FocusRuleIds::kPickMessage, ControlKind::kStatic, "取得するウィンドウを前面にしてください", 7,
     93, 186, 8, kFlagHidden},
    {IDOK, ControlKind::kDefPushButton, "OK", 83, 108, 50, 14, kFlagTabStop},
    {IDCANCEL, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 143, 108, 50, 14, kFlagTabStop},
};
inline constexpr DialogTemplate kFocusRuleDialogTemplate{FocusRuleIds::IDD, "切り替えの規則", 200,
                                                         130, kFocusRuleDialogControls};

}  // namespace quillaro
