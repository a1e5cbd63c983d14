#include "ui/dlg_input_name.h"

#include <QLineEdit>

#include "ui/message_box.h"

namespace quillaro {
namespace {

// The characters a favourite's file name cannot hold, in the order the refusal lists them.
const QString& ForbiddenCharacters() {
  static const QString chars = QStringLiteral("\\/?*\"<>|");
  return chars;
}

bool ContainsOneOf(const QString& text, const QString& set) {
  for (QChar c : text) {
    if (set.contains(c)) return true;
  }
  return false;
}

QString ForbiddenCharactersMessage() {
  QStringList listed;
  for (QChar c : ForbiddenCharacters()) listed << QString(c);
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
  if (m_strName.isEmpty()) {
    ShowMessageBox(this, QStringLiteral("名前を入力してください。"), QString(),
                   MessageBoxIcon::kNone, MessageBoxButtons::kOk);
    return;
  }
  if (ContainsOneOf(m_strName, ForbiddenCharacters())) {
    ShowMessageBox(this, ForbiddenCharactersMessage(), QStringLiteral("使用禁止文字"),
                   MessageBoxIcon::kError, MessageBoxButtons::kOk);
    return;
  }
  // Names the favourites folder cannot hold ("." and "..", control characters) would be
  // lost without a word: a rename would delete the old file and write nothing.
  if (!Storage::IsSafeFavouriteName(m_strName.toStdString())) {
    ShowMessageBox(this, QStringLiteral("その名前は使用できません。違う名前を入力してください"),
                   QStringLiteral("使用できない名前"), MessageBoxIcon::kError,
                   MessageBoxButtons::kOk);
    return;
  }
  // The name becomes "<name>.ini" in the favourites folder; longer names cannot be stored.
  if (m_strName.toUtf8().size() + 4 > kMaxFileNameBytes) {
    ShowMessageBox(this, QStringLiteral("名前が長すぎます。短い名前を入力してください"),
                   QStringLiteral("名前の長さ"), MessageBoxIcon::kError, MessageBoxButtons::kOk);
    return;
  }
  if (!m_bRename && storage_.FavouriteExists(m_strName.toStdString())) {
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
