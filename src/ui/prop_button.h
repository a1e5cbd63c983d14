// The button page of the main settings sheet: what buttons 0 to 15 do, editing any of the
// 32 buttons after pressing it, and the favourites (list, switch, new, copy, rename,
// delete). Every change is saved to the current favourite's file at once.
#pragma once

#include <QString>

#include "settings/records.h"
#include "ui/property_sheet.h"
#include "ui/ui_context.h"

class QListWidget;

namespace quillaro {

class CPropButton : public PropertyPage, public ButtonPageIds {
  Q_OBJECT

 public:
  explicit CPropButton(UiContext& context, QWidget* parent = nullptr);
  ~CPropButton() override;

  bool OnSetActive() override;
  // ID_UPDATE_CONTROL: the rows and the favourites list from memory and the folder.
  void OnUpdateControl();

  // The text of row `index` for a record under the given stick options.
  static QString AssignmentRowText(int index, const CPadButton& button, const CStickOption& stick);

  QListWidget* m_lbFavourites;

 private:
  void UpdateAssignmentRows();
  void UpdateFavouriteList();
  // The selected row and its text; false when nothing is selected.
  bool GetSelectedFavourite(int& index, QString& name) const;
  // "その名前はすでに使われています。", owned by the page.
  void ShowNameTaken();

  void OnButtonSetting();
  void OnNewFavourite();
  void OnCopyFavourite();
  void OnRenameFavourite();
  void OnDeleteFavourite();
  void OnSelchangeFavourites();

  UiContext& context_;
  bool filling_ = false;  // programmatic list changes raise no selection notification
};

}  // namespace quillaro
