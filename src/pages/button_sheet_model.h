// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The per-button settings sheet: a modal sheet with the assignment and rapid-fire pages over
// a working copy of one button's record. After IDOK the caller takes m_PadButton as the
// new record; otherwise it discards it. The record passed in is only read.
#pragma once

#include <string>

#include "pages/assign_page_model.h"
#include "pages/rapid_page_model.h"

namespace quillaro {

class ButtonSheetModel : public SheetModel {
 public:
  static constexpr int kAssignPage = 0;
  static constexpr int kRapidPage = 1;

  ButtonSheetModel(int index, const CPadButton& record);

  CPadButton m_PadButton;  // the working copy both pages edit
  int m_nButton;           // the button's index, 0 to 31

  // The page that was active when a per-button sheet last ended, by OK or Cancel; 0 at
  // start, kept for the run only.
  static int s_nLastActivePage;

  AssignPageModel& AssignPage() { return m_pageAssign; }
  RapidPageModel& RapidPage() { return m_pageRapid; }

  // " ボタン %d": a leading space, then the index counting from 0.
  std::string Title() const override;
  SheetButtons Buttons() const override { return SheetButtons::kOkCancel; }
  int PageCount() const override { return 2; }
  PageModel& Page(int index) override;
  int StartPage() override { return s_nLastActivePage; }
  void Ended(int activePage, int result) override;

 private:
  RapidPageModel m_pageRapid;
  AssignPageModel m_pageAssign;
};

}  // namespace quillaro
