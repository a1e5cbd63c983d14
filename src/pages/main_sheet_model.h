// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The main settings sheet: a modeless sheet titled "Quillaro" with the button, stick and
// test pages and the page of the favourites that follow the window in front, which opens on the
// page it showed when it last closed (PropsheetMain / iLastActivePage) and closes with its title
// bar's close box or Esc.
#pragma once

#include "pages/auto_switch_page_model.h"
#include "pages/button_page_model.h"
#include "pages/stick_page_model.h"
#include "pages/test_page_model.h"

namespace quillaro {

class MainSheetModel : public SheetModel {
 public:
  static constexpr int kButtonPage = 0;
  static constexpr int kStickPage = 1;
  static constexpr int kTestPage = 2;
  static constexpr int kAutoSwitchPage = 3;

  explicit MainSheetModel(PageContext& context);

  ButtonPageModel& ButtonPage() { return m_pageButton; }
  StickPageModel& StickPage() { return m_pageStick; }
  TestPageModel& TestPage() { return m_pageTest; }
  AutoSwitchPageModel& AutoSwitchPage() { return m_pageAutoSwitch; }

  std::string Title() const override { return kApplicationTitle; }
  SheetButtons Buttons() const override { return SheetButtons::kNone; }
  int PageCount() const override { return 4; }
  PageModel& Page(int index) override;
  int StartPage() override;
  void Ended(int activePage, int result) override;
  // Remembers `activePage` as the page to open on next time (also what Ended does).
  void RememberPage(int activePage);

 private:
  PageContext context_;
  ButtonPageModel m_pageButton;
  StickPageModel m_pageStick;
  TestPageModel m_pageTest;
  AutoSwitchPageModel m_pageAutoSwitch;
};

}  // namespace quillaro
