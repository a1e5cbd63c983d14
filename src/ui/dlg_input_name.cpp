#include "ui/dlg_input_name.h"

#include <QLineEdit>

#include "settings/favourites.h"
#include "ui/message_box.h"

namespace quillaro {
namespace {

QString ForbiddenCharactersMessage() {
  QStringList listed;
  for (char c : kForbiddenNameCharacters) listed << QString(QLatin1Char(c));
  return QStringLiteral("名前には以下の文字は使用できません\r\n") + listed.join(QLatin1Char(' '));
}

}  // namespace

CDlgInputName::CDlgInputName(Storage& storage, bool bRename, const QString& name, QWidget* parent)
    : TemplateDialog(kDialog138, parent), m_strName(name), m_bRename(bRename), storage_(storage) {}

void CDlgInputName::OnInitDialog() {
  auto* edit = ControlAs<QLineEdit>(IDC_NAME);
  edit->setText(m_strName);
  edit->selectAll();
  edit->setFocus();
}

void CDlgInputName::accept() {
  m_strName = ControlAs<QLineEdit>(IDC_NAME)->text();
  switch (Favourites(storage_).CheckName(m_strName.toStdString(), !m_bRename)) {
    case NameRefusal::kNone:
      break;
    case NameRefusal::kEmpty:
      ShowMessageBox(this, QStringLiteral("名前を入力してください。"), QString(),
                     MessageBoxIcon::kNone, MessageBoxButtons::kOk);
      return;
    case NameRefusal::kForbiddenCharacter:
      ShowMessageBox(this, ForbiddenCharactersMessage(), QStringLiteral("使用禁止文字"),
                     MessageBoxIcon::kError, MessageBoxButtons::kOk);
      return;
    case NameRefusal::kUnusable:
      ShowMessageBox(this, QStringLiteral("その名前は使用できません。違う名前を入力してください"),
                     QStringLiteral("使用できない名前"), MessageBoxIcon::kError,
                     MessageBoxButtons::kOk);
      return;
    case NameRefusal::kTooLong:
      ShowMessageBox(this, QStringLiteral("名前が長すぎます。短い名前を入力してください"),
                     QStringLiteral("名前の長さ"), MessageBoxIcon::kError, MessageBoxButtons::kOk);
      return;
    case NameRefusal::kTaken:
      ShowMessageBox(this, QStringLiteral("すでに同じ名前が存在します。違う名前を入力してください"),
                     QStringLiteral("名前重複"), MessageBoxIcon::kError, MessageBoxButtons::kOk);
      return;
  }
  TemplateDialog::accept();
}

bool AskFavouriteName(QWidget* parent, Storage& storage, bool bRename, QString& name) {
  CDlgInputName dialog(storage, bRename, name, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.m_strName;
  return true;
}

}  // namespace quillaro
