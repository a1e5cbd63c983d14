// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/button_sheet_model.h"

#include "pages/text.h"

namespace quillaro {

int ButtonSheetModel::s_nLastActivePage = 0;

// The pages keep pointers to m_PadButton, so a copied sheet's pages would still edit the first
// sheet's record.
ButtonSheetModel::ButtonSheetModel(int index, const CPadButton& record)
    : m_PadButton(record),
      m_nButton(index),
      m_pageRapid(&m_PadButton),
      m_pageAssign(&m_PadButton) {}

std::string ButtonSheetModel::Title() const {
  return Concat({" ボタン ", std::to_string(m_nButton)});
}

PageModel& ButtonSheetModel::Page(int index) {
  if (index == kRapidPage) return m_pageRapid;
  return m_pageAssign;
}

void ButtonSheetModel::Ended(int activePage, int /*result*/) {
  // StartPage returns this value unchecked, so only 0 or 1 is stored; an activePage of -1 keeps
  // the earlier page.
  if (activePage >= 0 && activePage < PageCount()) s_nLastActivePage = activePage;
}

}  // namespace quillaro
