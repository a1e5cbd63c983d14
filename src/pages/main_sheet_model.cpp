// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/main_sheet_model.h"

#include "settings/storage.h"

namespace quillaro {

MainSheetModel::MainSheetModel(PageContext& context)
    : context_(context),
      m_pageButton(context),
      m_pageStick(context),
      m_pageTest(context),
      m_pageAutoSwitch(context) {}

PageModel& MainSheetModel::Page(int index) {
  if (index == kStickPage) return m_pageStick;
  if (index == kTestPage) return m_pageTest;
  if (index == kAutoSwitchPage) return m_pageAutoSwitch;
  return m_pageButton;
}

int MainSheetModel::StartPage() {
  return context_.storage.LoadLastActivePage();
}

void MainSheetModel::Ended(int activePage, int /*result*/) {
  RememberPage(activePage);
}

void MainSheetModel::RememberPage(int activePage) {
  context_.storage.SaveLastActivePage(activePage);
}

}  // namespace quillaro
