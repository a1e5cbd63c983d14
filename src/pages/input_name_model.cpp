// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/input_name_model.h"

#include "settings/favourites.h"

namespace quillaro {

// Runs the name dialog from its events: kInit puts the initial name into the edit box, and kOk
// reads the box back, has Favourites check it and either ends the dialog or shows one refusal box.
// Other events, Cancel included, fall to PageModel's default handling. m_strName carries the name
// both ways, so after a refusal it holds the refused text.
std::string ForbiddenCharactersMessage() {
  std::string text = "名前には以下の文字は使用できません\r\n";
  for (std::size_t i = 0; i < kForbiddenNameCharacters.size(); ++i) {
    if (i > 0) text += ' ';
    text += kForbiddenNameCharacters[i];
  }
  return text;
}

InputNameModel::InputNameModel(PageContext& context, bool bRename, std::string name)
    : PageModel(kInputNameDialogTemplate),
      m_strName(std::move(name)),
      m_bRename(bRename),
      storage_(context.storage) {}

void InputNameModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      SetText(IDC_NAME, m_strName);
      Host().Focus(IDC_NAME);  // the whole name selected
      break;
    case EventKind::kOk:
      OnOK();
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void InputNameModel::OnOK() {
  m_strName = View(IDC_NAME).text;
  MessageRequest refusal;
  refusal.icon = MessageIcon::kError;
  // Rename mode passes false, which leaves out the test for an existing name, so confirming an
  // unchanged name is not refused as taken.
  switch (Favourites(storage_).CheckName(m_strName, !m_bRename)) {
    case NameRefusal::kNone:
      Host().EndDialog(IDOK);
      // Returns rather than breaks, because the code after the switch shows the refusal box.
      return;
    case NameRefusal::kEmpty:
      refusal.text = "名前を入力してください。";
      refusal.icon = MessageIcon::kNone;  // and the application's title
      break;
    case NameRefusal::kForbiddenCharacter:
      refusal.text = ForbiddenCharactersMessage();
      refusal.caption = "使用禁止文字";
      break;
    case NameRefusal::kUnusable:
      refusal.text = "その名前は使用できません。違う名前を入力してください";
      refusal.caption = "使用できない名前";
      break;
    case NameRefusal::kTooLong:
      refusal.text = "名前が長すぎます。短い名前を入力してください";
      refusal.caption = "名前の長さ";
      break;
    case NameRefusal::kTaken:
      refusal.text = "すでに同じ名前が存在します。違う名前を入力してください";
      refusal.caption = "名前重複";
      break;
  }
  Host().Message(refusal);
}

}  // namespace quillaro
