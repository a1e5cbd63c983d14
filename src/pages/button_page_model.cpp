// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/button_page_model.h"

#include "pages/button_sheet_model.h"
#include "pages/commands.h"
#include "pages/detect_button_model.h"
#include "pages/input_name_model.h"
#include "pages/list_order.h"
#include "pages/text.h"
#include "settings/favourites.h"
#include "settings/names.h"
#include "settings/path_text.h"
#include "settings/save_notice.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {
namespace {

// Marks the slow and turbo buttons of the stick mode in use; slow wins over turbo.
std::string RowPrefix(int index, const CStickOption& stick) {
  switch (stick.m_eMode) {
    case STICK_ANALOG_RELATIVE:
      if (index == stick.m_iARel_ButtonS) return "<スティックスロー>";
      if (index == stick.m_iARel_ButtonT) return "<スティックターボ>";
      return "";
    case STICK_DIGITAL:
      if (index == stick.m_iDRel_ButtonS) return "<十字キースロー>";
      if (index == stick.m_iDRel_ButtonT) return "<十字キーターボ>";
      return "";
    // In the other modes no row is marked, so a row shows its assignment alone.
    default:
      return "";
  }
}

// An empty result means there is nothing to show, and AssignmentRowText picks the row's form by
// testing for it. A BUTTON_NONE record and a key code without a name therefore end in the same row
// text.
std::string AssignmentText(const CPadButton& button) {
  switch (button.m_eButtonType) {
    case BUTTON_NONE:
      return "";
    case BUTTON_MOUSE:
      return Concat({"[", MouseButtonName(button.m_eMouseButton), "]"});
    case BUTTON_KEYBOARD:
      // Codes inside the key table show its entry unchanged (code 0 is "なし", codes
      // without a name give nothing); codes beyond it have no entry at all.
      if (button.m_nKeyboardVKey >= 0 && button.m_nKeyboardVKey < kKeyNameCount) {
        return std::string(KeyName(button.m_nKeyboardVKey));
      }
      return std::string(kUnknownValueText);
    case BUTTON_FUNCTION:
      return Concat({"【", FunctionName(button.m_eFunctionButton), "】"});
  }
  // Reached only when m_eButtonType holds none of the four values above; the switch has no
  // default, so such a record still gets a text.
  return std::string(kUnknownValueText);
}

std::string RowSuffix(const CPadButton& button) {
  // Both flags are tested together first; after either single test a button with both would show
  // only one mark.
  if (button.m_bRF && button.m_bReverse) return "(連 反)";
  if (button.m_bRF) return "(連)";
  if (button.m_bReverse) return "(反)";
  return "";
}

}  // namespace

ButtonPageModel::ButtonPageModel(PageContext& context) : PageModel(kDialog107), context_(context) {}

// Joins up to three parts. A mouse button on the slow row of the digital mode gives "<十字キースロー> &
// [", the button's name, then "]" and any suffix. With neither prefix nor assignment the suffix is
// dropped too, so an unused button with rapid fire on still shows only kNoneText.
std::string ButtonPageModel::AssignmentRowText(int index, const CPadButton& button,
                                               const CStickOption& stick) {
  const std::string prefix = RowPrefix(index, stick);
  const std::string assignment = AssignmentText(button);
  const std::string suffix = RowSuffix(button);
  if (!prefix.empty() && !assignment.empty()) return Concat({prefix, " & ", assignment, suffix});
  if (!prefix.empty()) return Concat({prefix, suffix});
  if (!assignment.empty()) return Concat({assignment, suffix});
  return std::string(kNoneText);
}

void ButtonPageModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kSetActive:
      OnUpdateControl();
      break;
    case EventKind::kCommand:
      // Sent from the tray: a page whose window does not exist yet fills itself when shown.
      if (event.id == ID_UPDATE_CONTROL && Initialised()) OnUpdateControl();
      break;
    case EventKind::kClick:
      switch (event.id) {
        case IDC_SETTING:
          OnButtonSetting();
          break;
        case IDC_NEW:
          OnNewFavourite();
          break;
        case IDC_COPY:
          OnCopyFavourite();
          break;
        case IDC_RENAME:
          OnRenameFavourite();
          break;
        case IDC_DELETE:
          OnDeleteFavourite();
          break;
        default:
          break;
      }
      break;
    case EventKind::kSelChange:
      if (event.id == IDC_FAVOURITES && View(IDC_FAVOURITES).selection >= 0) {
        OnSelchangeFavourites();
      }
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

// The page keeps no copy of the settings: both halves read them afresh, so a command has to finish
// its change before it calls this.
void ButtonPageModel::OnUpdateControl() {
  UpdateAssignmentRows();
  UpdateFavouriteList();
}

void ButtonPageModel::UpdateAssignmentRows() {
  // One snapshot serves all rows, so the records and the stick options that mark them belong
  // together. Only buttons 0 to 15 have rows; a change to button 20 alters no text here.
  const SettingsStore::Snapshot snapshot = context_.settings.TakeSnapshot();
  for (int i = 0; i < kRowCount; ++i) {
    SetText(RowValueId(i), AssignmentRowText(i, snapshot.padButtons[static_cast<std::size_t>(i)],
                                             snapshot.stickOption));
  }
}

void ButtonPageModel::UpdateFavouriteList() {
  std::vector<std::string> items = SortForListBox(Favourites(context_.storage).Listing());
  // The row is looked up before the items are moved into the control, because the local vector
  // must not be read afterwards.
  const int row = FindListPrefix(items, -1, context_.settings.Favourite());
  SetItems(IDC_FAVOURITES, std::move(items));
  Select(IDC_FAVOURITES, row);
}

// On false both outputs keep what the caller put in them. The name is copied out of the list, so
// it outlives a refill.
bool ButtonPageModel::GetSelectedFavourite(int& index, std::string& name) const {
  const ControlView& list = View(IDC_FAVOURITES);
  if (list.selection < 0) return false;
  index = list.selection;
  name = list.items[static_cast<std::size_t>(index)];
  return true;
}

// The name passed in also goes to the dialog, and it stays unchanged when the dialog is cancelled.
bool ButtonPageModel::AskFavouriteName(bool bRename, std::string& name) {
  InputNameModel dialog(context_, bRename, name);
  if (Host().RunModal(dialog) != IDOK) return false;
  name = dialog.m_strName;
  return true;
}

void ButtonPageModel::ShowNameTaken() {
  Host().Message(MessageRequest{"その名前はすでに使われています。", "名前の重複",
                                MessageIcon::kError, MessageButtons::kOk});
}

void ButtonPageModel::OnButtonSetting() {
  int index = -1;
  {
    DetectButtonModel detect(context_);
    if (Host().RunModal(detect) != IDOK) return;
    index = detect.m_iButton;
  }
  if (index < 0 || index >= kPadButtonCount) return;
  ButtonSheetModel sheet(index, context_.settings.PadButton(index));
  if (Host().RunModalSheet(sheet) != IDOK) return;
  context_.storage.SetPadButton(index, sheet.m_PadButton);
  OnUpdateControl();
}

void ButtonPageModel::OnNewFavourite() {
  if (!Favourites(context_.storage).CreateNew()) {
    // Told each time, unlike the tray's notice: nothing else shows that no favourite came.
    const std::optional<SaveNotice>& failure = context_.storage.LastSaveFailure();
    const std::string reason =
        failure ? SaveFailureReason(failure->error) : std::string("保存できません");
    const std::string file = failure ? PathToUtf8(failure->file) : std::string();
    Host().Message(
        MessageRequest{Concat({"新しい設定を作成できませんでした（", reason, "）。\r\n", file}),
                       "作成の失敗", MessageIcon::kError, MessageButtons::kOk});
  }
  OnUpdateControl();
}

void ButtonPageModel::OnCopyFavourite() {
  int index = -1;
  std::string name;
  // A selection is required although the copy is made from the current favourite; the selected
  // name only goes into the dialog.
  if (!GetSelectedFavourite(index, name)) return;
  if (!AskFavouriteName(false, name)) return;
  if (!Favourites(context_.storage).CopyCurrentTo(name)) {
    ShowNameTaken();
    return;
  }
  OnUpdateControl();
}

void ButtonPageModel::OnRenameFavourite() {
  int index = -1;
  std::string newName;
  if (!GetSelectedFavourite(index, newName)) return;
  if (!AskFavouriteName(true, newName)) return;
  std::string oldName;
  // The dialog has overwritten newName, which began as the selected name, so the old name is read
  // from the list again. If nothing is selected by now, nothing is renamed.
  if (!GetSelectedFavourite(index, oldName)) return;
  if (!Favourites(context_.storage).Rename(oldName, newName)) {
    ShowNameTaken();
    return;
  }
  OnUpdateControl();
}

void ButtonPageModel::OnDeleteFavourite() {
  int index = -1;
  std::string name;
  // The name only words the question; the deletion itself goes by row number and the listed items.
  if (!GetSelectedFavourite(index, name)) return;
  const int answer = Host().Message(
      MessageRequest{Concat({"設定名\"", name, "\"を本当に削除してよろしいですか？"}), "削除確認",
                     MessageIcon::kQuestion, MessageButtons::kOkCancel});
  if (answer != IDOK) return;
  // The list is not refilled yet: it still holds the deleted entry.
  Favourites(context_.storage).Delete(View(IDC_FAVOURITES).items, static_cast<std::size_t>(index));
  OnUpdateControl();
}

void ButtonPageModel::OnSelchangeFavourites() {
  int index = -1;
  std::string name;
  if (!GetSelectedFavourite(index, name)) return;
  Favourites(context_.storage).Choose(name);
  // The refresh selects by the favourite held in the settings, not by the row clicked, and also
  // redraws the button rows.
  OnUpdateControl();
}

}  // namespace quillaro
