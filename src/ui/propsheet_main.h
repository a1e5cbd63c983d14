// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The main settings sheet in Qt, hosting MainSheetModel: a modeless window with the
// button, stick, test and automatic-switch pages.
//
// Used by the application's main frame: construct, show, RefreshButtonPage
// on a favourite chosen from the tray, StoreActivePage when the session saves, close() on
// shutdown (once no dialog of it runs). On close the sheet stores its
// active page and emits closed(); the owner then deletes it and clears its pointer.
#pragma once

#include <QIcon>
#include <memory>

#include "pages/main_sheet_model.h"
#include "ui/property_sheet.h"
#include "ui/ui_context.h"

namespace quillaro {

class CPropButton;
class ModelPage;
class CPropStick;
class CPropTest;

class CPropsheetMain : public PropertySheet {
  Q_OBJECT

 public:
  static constexpr int kButtonPage = MainSheetModel::kButtonPage;
  static constexpr int kStickPage = MainSheetModel::kStickPage;
  static constexpr int kTestPage = MainSheetModel::kTestPage;
  static constexpr int kAutoSwitchPage = MainSheetModel::kAutoSwitchPage;

  CPropsheetMain(UiContext& context, int startPage, QWidget* parent = nullptr);
  ~CPropsheetMain() override;

  MainSheetModel& Model() { return model_; }
  // ID_UPDATE_CONTROL for the button page: refreshes it from memory when its page has been
  // shown since the sheet opened; otherwise does nothing (the page fills itself when shown).
  void RefreshButtonPage();
  int ActivePageIndex() const;
  // Stores the active page as the one to open on next time, as closing does.
  void StoreActivePage();

  CPropButton* ButtonPage() const { return m_pageButton; }
  CPropStick* StickPage() const { return m_pageStick; }
  CPropTest* TestPage() const { return m_pageTest; }
  ModelPage* AutoSwitchPage() const { return m_pageAutoSwitch; }

  // The first showing opens the remembered page.
  void setVisible(bool visible) override;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Esc closes the sheet like its close box.
  void reject() override;

 private:
  MainSheetModel model_;
  CPropButton* m_pageButton;
  CPropStick* m_pageStick;
  CPropTest* m_pageTest;
  ModelPage* m_pageAutoSwitch;
  QIcon m_hIcon;
  bool initialised_ = false;
  bool closed_ = false;
};

}  // namespace quillaro
