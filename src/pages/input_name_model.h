// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The name input dialog for a favourite: a new name (copy) or a changed name (rename).
//
// OK refuses, each with its own message box owned by the dialog and the dialog staying
// open for a correction, what the favourites' name rules refuse (Favourites::CheckName);
// a taken name only in new-name mode. An accepted name ends the dialog with IDOK and stays
// in m_strName.
#pragma once

#include <string>

#include "pages/page_model.h"

namespace quillaro {

class InputNameModel : public PageModel, public InputNameIds {
 public:
  InputNameModel(PageContext& context, bool bRename, std::string name);

  std::string m_strName;  // in: the initial name; out: the accepted name
  bool m_bRename;         // rename mode: no test whether the name exists

 protected:
  void OnEvent(const Event& event) override;

 private:
  void OnOK();

  Storage& storage_;
};

// The refusal of names with a character a file name cannot hold: the characters, each
// followed by a space but the last, on a line of their own.
std::string ForbiddenCharactersMessage();

}  // namespace quillaro
