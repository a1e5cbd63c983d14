// The name input dialog for a favourite: a new name (copy) or a changed name (rename).
//
// OK refuses, each with its own message box and the dialog staying open, the names that
// the favourites' name rules refuse (Favourites::CheckName): an empty name, a name with a
// character that a file name cannot hold, a name the favourites folder cannot store ("."
// or "..", control characters) or whose file name would be too long, and in new-name
// mode a name whose favourite file exists already.
#pragma once

#include <QString>

#include "settings/storage.h"
#include "ui/dialog_template.h"

namespace quillaro {

class CDlgInputName : public TemplateDialog, public InputNameIds {
  Q_OBJECT

 public:
  CDlgInputName(Storage& storage, bool bRename, const QString& name, QWidget* parent = nullptr);

  QString m_strName;  // in: the initial name; out: the accepted name
  bool m_bRename;     // rename mode: no test whether the name exists

  // OnOK: the OK button or Enter.
  void accept() override;

 protected:
  void OnInitDialog() override;

 private:
  Storage& storage_;
};

// Runs the dialog modally with `name` as its initial text. On OK the accepted name is
// stored in `name` and the result is true; otherwise `name` is left unchanged.
bool AskFavouriteName(QWidget* parent, Storage& storage, bool bRename, QString& name);

}  // namespace quillaro
