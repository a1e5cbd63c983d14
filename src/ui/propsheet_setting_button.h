// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The per-button settings sheet in Qt, hosting ButtonSheetModel: a modal sheet with the
// assignment and rapid-fire pages over a working copy of one button's record. After
// QDialog::Accepted the model's m_PadButton is the new record; after Rejected it is
// discarded.
#pragma once

#include <memory>

#include "pages/button_sheet_model.h"
#include "ui/property_sheet.h"

namespace quillaro {

class CPropAssign;
class CPropRapid;

class CPropsheetSettingButton : public PropertySheet {
  Q_OBJECT

 public:
  // With a model of its own, for button `index` and a copy of `record`.
  CPropsheetSettingButton(int index, const CPadButton& record, QWidget* parent = nullptr);
  CPropsheetSettingButton(ButtonSheetModel& model, QWidget* parent);
  ~CPropsheetSettingButton() override;

  ButtonSheetModel& Model() const { return model_; }
  CPropAssign* AssignPage() const { return m_pageAssign; }
  CPropRapid* RapidPage() const { return m_pageRapid; }

 protected:
  void done(int result) override;

 private:
  // `model` null: the owned one.
  CPropsheetSettingButton(std::unique_ptr<ButtonSheetModel> owned, ButtonSheetModel* model,
                          QWidget* parent);

  std::unique_ptr<ButtonSheetModel> owned_;
  ButtonSheetModel& model_;
  CPropRapid* m_pageRapid;
  CPropAssign* m_pageAssign;
};

}  // namespace quillaro
