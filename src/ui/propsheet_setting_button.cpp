// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/propsheet_setting_button.h"

#include "ui/prop_assign.h"
#include "ui/prop_rapid.h"

namespace quillaro {

CPropsheetSettingButton::CPropsheetSettingButton(int index, const CPadButton& record,
                                                 QWidget* parent)
    : CPropsheetSettingButton(std::make_unique<ButtonSheetModel>(index, record), nullptr, parent) {}

CPropsheetSettingButton::CPropsheetSettingButton(ButtonSheetModel& model, QWidget* parent)
    : CPropsheetSettingButton(nullptr, &model, parent) {}

CPropsheetSettingButton::CPropsheetSettingButton(std::unique_ptr<ButtonSheetModel> owned,
                                                 ButtonSheetModel* model, QWidget* parent)
    : PropertySheet(QStringLiteral("ボタン設定"), Buttons::kOkCancel, parent),
      owned_(std::move(owned)),
      model_(model != nullptr ? *model : *owned_),
      m_pageRapid(new CPropRapid(model_.RapidPage(), this)),
      m_pageAssign(new CPropAssign(model_.AssignPage(), this)) {
  AddPage(m_pageAssign);
  AddPage(m_pageRapid);
  setWindowTitle(QString::fromStdString(model_.Title()));
  SetActivePage(model_.StartPage());
}

CPropsheetSettingButton::~CPropsheetSettingButton() {
  // The pages outlive the model by a little (they go with the window).
  m_pageAssign->Binding().Detach();
  m_pageRapid->Binding().Detach();
}

void CPropsheetSettingButton::done(int result) {
  // OK and Cancel alike: the next sheet of the run opens on this page.
  model_.Ended(GetActiveIndex(), result == QDialog::Accepted ? IDOK : IDCANCEL);
  PropertySheet::done(result);
}

}  // namespace quillaro
