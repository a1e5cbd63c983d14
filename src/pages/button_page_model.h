// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button page of the main settings sheet: what buttons 0 to 15 do, editing any of the
// 32 buttons after pressing it, and the favourites (list, switch, new, copy, rename,
// delete) through the favourites service. Every change is saved at once.
//
// The page refreshes itself when it becomes active and on ID_UPDATE_CONTROL (once its
// window exists). After a refresh the list's selection names the current favourite, and
// every command reads the selection as the current favourite; without a selection (its
// file removed behind the program's back) copy, rename and delete do nothing.
#pragma once

#include <string>

#include "pages/page_model.h"
#include "settings/records.h"

namespace quillaro {

class ButtonPageModel : public PageModel, public ButtonPageIds {
 public:
  explicit ButtonPageModel(PageContext& context);

  // The text of row `index` for a record under the given stick options.
  static std::string AssignmentRowText(int index, const CPadButton& button,
                                       const CStickOption& stick);

 protected:
  void OnEvent(const Event& event) override;

 private:
  void OnUpdateControl();
  void UpdateAssignmentRows();
  // The favourites in the list box's order, the current one selected: the first, from the
  // top, that begins with its name without regard to case; none when none does.
  void UpdateFavouriteList();
  // The selected row and its text; false when nothing is selected.
  bool GetSelectedFavourite(int& index, std::string& name) const;
  // Runs the name dialog; on IDOK `name` becomes the accepted name.
  bool AskFavouriteName(bool bRename, std::string& name);
  // "その名前はすでに使われています。", owned by the page.
  void ShowNameTaken();

  void OnButtonSetting();
  void OnNewFavourite();
  void OnCopyFavourite();
  void OnRenameFavourite();
  void OnDeleteFavourite();
  void OnSelchangeFavourites();

  PageContext context_;
};

}  // namespace quillaro
