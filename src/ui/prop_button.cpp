#include "ui/prop_button.h"

#include <QAbstractButton>
#include <QListWidget>

#include "settings/favourites.h"
#include "settings/names.h"
#include "ui/dlg_detect_button.h"
#include "ui/dlg_input_name.h"
#include "ui/message_box.h"
#include "ui/propsheet_setting_button.h"

namespace quillaro {
namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Marks the slow and turbo buttons of the stick mode in use; slow wins over turbo.
QString RowPrefix(int index, const CStickOption& stick) {
  switch (stick.m_eMode) {
    case STICK_ANALOG_RELATIVE:
      if (index == stick.m_iARel_ButtonS) return QStringLiteral("<スティックスロー>");
      if (index == stick.m_iARel_ButtonT) return QStringLiteral("<スティックターボ>");
      return QString();
    case STICK_DIGITAL:
      if (index == stick.m_iDRel_ButtonS) return QStringLiteral("<十字キースロー>");
      if (index == stick.m_iDRel_ButtonT) return QStringLiteral("<十字キーターボ>");
      return QString();
    default:
      return QString();
  }
}

QString AssignmentText(const CPadButton& button) {
  switch (button.m_eButtonType) {
    case BUTTON_NONE:
      return QString();
    case BUTTON_MOUSE:
      return QStringLiteral("[%1]").arg(Utf8(MouseButtonName(button.m_eMouseButton)));
    case BUTTON_KEYBOARD:
      // Codes inside the key table show its entry unchanged (code 0 is "なし", codes
      // without a name give nothing); codes beyond it have no entry at all.
      if (button.m_nKeyboardVKey >= 0 && button.m_nKeyboardVKey < kKeyNameCount) {
        return Utf8(KeyName(button.m_nKeyboardVKey));
      }
      return Utf8(kUnknownValueText);
    case BUTTON_FUNCTION:
      return QStringLiteral("【%1】").arg(Utf8(FunctionName(button.m_eFunctionButton)));
  }
  return Utf8(kUnknownValueText);
}

QString RowSuffix(const CPadButton& button) {
  if (button.m_bRF && button.m_bReverse) return QStringLiteral("(連 反)");
  if (button.m_bRF) return QStringLiteral("(連)");
  if (button.m_bReverse) return QStringLiteral("(反)");
  return QString();
}

}  // namespace

CPropButton::CPropButton(UiContext& context, QWidget* parent)
    : PropertyPage(kDialog107, parent), context_(context) {
  m_lbFavourites = ControlAs<QListWidget>(IDC_FAVOURITES);
  const auto onClick = [this](int id, void (CPropButton::*handler)()) {
    connect(ControlAs<QAbstractButton>(id), &QAbstractButton::clicked, this,
            [this, handler] { (this->*handler)(); });
  };
  onClick(IDC_SETTING, &CPropButton::OnButtonSetting);
  onClick(IDC_NEW, &CPropButton::OnNewFavourite);
  onClick(IDC_COPY, &CPropButton::OnCopyFavourite);
  onClick(IDC_RENAME, &CPropButton::OnRenameFavourite);
  onClick(IDC_DELETE, &CPropButton::OnDeleteFavourite);
  // After the selection has moved (a mouse press moves the current row before it selects).
  connect(m_lbFavourites, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_ && !m_lbFavourites->selectedItems().isEmpty()) OnSelchangeFavourites();
  });
}

CPropButton::~CPropButton() = default;

bool CPropButton::OnSetActive() {
  OnUpdateControl();
  return true;
}

void CPropButton::OnUpdateControl() {
  UpdateAssignmentRows();
  UpdateFavouriteList();
}

QString CPropButton::AssignmentRowText(int index, const CPadButton& button,
                                       const CStickOption& stick) {
  const QString prefix = RowPrefix(index, stick);
  const QString assignment = AssignmentText(button);
  const QString suffix = RowSuffix(button);
  if (!prefix.isEmpty() && !assignment.isEmpty()) {
    return QStringLiteral("%1 & %2%3").arg(prefix, assignment, suffix);
  }
  if (!prefix.isEmpty()) return prefix + suffix;
  if (!assignment.isEmpty()) return assignment + suffix;
  return Utf8(kNoneText);
}

void CPropButton::UpdateAssignmentRows() {
  const SettingsStore::Snapshot snapshot = context_.settings.TakeSnapshot();
  for (int i = 0; i < kRowCount; ++i) {
    SetControlText(RowValueId(i), AssignmentRowText(i, snapshot.padButtons[static_cast<size_t>(i)],
                                                    snapshot.stickOption));
  }
}

void CPropButton::UpdateFavouriteList() {
  filling_ = true;
  m_lbFavourites->clear();
  for (const std::string& name : context_.storage.ListFavourites()) {
    AddListString(m_lbFavourites, QString::fromStdString(name));
  }
  const int row = FindListStringPrefix(m_lbFavourites, -1,
                                       QString::fromStdString(context_.settings.Favourite()));
  m_lbFavourites->setCurrentRow(row);
  filling_ = false;
}

bool CPropButton::GetSelectedFavourite(int& index, QString& name) const {
  const QList<QListWidgetItem*> selected = m_lbFavourites->selectedItems();
  if (selected.isEmpty()) return false;
  index = m_lbFavourites->row(selected.front());
  name = selected.front()->text();
  return true;
}

void CPropButton::ShowNameTaken() {
  ShowMessageBox(this, QStringLiteral("その名前はすでに使われています。"),
                 QStringLiteral("名前の重複"), MessageBoxIcon::kError, MessageBoxButtons::kOk);
}

void CPropButton::OnButtonSetting() {
  int index = -1;
  {
    CDlgDetectButton detect(context_, window());
    if (detect.exec() != QDialog::Accepted) return;
    index = detect.m_iButton;
  }
  if (index < 0 || index >= kPadButtonCount) return;
  CPropsheetSettingButton sheet(index, context_.settings.PadButton(index), this);
  if (sheet.exec() != QDialog::Accepted) return;
  context_.settings.SetPadButton(index, sheet.m_PadButton);
  context_.storage.SerializeFavourite(true);
  OnUpdateControl();
}

void CPropButton::OnNewFavourite() {
  Favourites(context_.storage).CreateNew();
  OnUpdateControl();
}

void CPropButton::OnCopyFavourite() {
  int index = -1;
  QString name;
  if (!GetSelectedFavourite(index, name)) return;
  if (!AskFavouriteName(this, context_.storage, false, name)) return;
  if (!Favourites(context_.storage).CopyCurrentTo(name.toStdString())) {
    ShowNameTaken();
    return;
  }
  OnUpdateControl();
}

void CPropButton::OnRenameFavourite() {
  int index = -1;
  QString newName;
  if (!GetSelectedFavourite(index, newName)) return;
  if (!AskFavouriteName(this, context_.storage, true, newName)) return;
  QString oldName;
  if (!GetSelectedFavourite(index, oldName)) return;
  if (!Favourites(context_.storage).Rename(oldName.toStdString(), newName.toStdString())) {
    ShowNameTaken();
    return;
  }
  OnUpdateControl();
}

void CPropButton::OnDeleteFavourite() {
  int index = -1;
  QString name;
  if (!GetSelectedFavourite(index, name)) return;
  const int answer = ShowMessageBox(
      this, QStringLiteral("設定名\"%1\"を本当に削除してよろしいですか？").arg(name),
      QStringLiteral("削除確認"), MessageBoxIcon::kQuestion, MessageBoxButtons::kOkCancel);
  if (answer != IDOK) return;
  // The list is not refilled yet: it still holds the deleted entry.
  std::vector<std::string> shown;
  for (int row = 0; row < m_lbFavourites->count(); ++row) {
    shown.push_back(m_lbFavourites->item(row)->text().toStdString());
  }
  Favourites(context_.storage).Delete(shown, static_cast<std::size_t>(index));
  OnUpdateControl();
}

void CPropButton::OnSelchangeFavourites() {
  int index = -1;
  QString name;
  if (!GetSelectedFavourite(index, name)) return;
  Favourites(context_.storage).Choose(name.toStdString());
  OnUpdateControl();
}

}  // namespace quillaro
