// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The main settings sheet in Qt, hosting MainSheetModel: a modeless window with the
// button, stick, test and automatic-switch pages. What it adds to a sheet of a model is
// its life beside the main frame, which a modal run does not have.
//
// Used by the application's main frame: construct, show, RefreshButtonPage on a favourite
// chosen from the tray, StoreActivePage when the session saves, close() on shutdown (once
// no dialog of it runs). On close the sheet stores its active page and emits closed(); the
// owner then deletes it and clears its pointer.
#pragma once

#include <QIcon>

#include "pages/main_sheet_model.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CPropsheetMain : public ModelSheet {
  Q_OBJECT

 public:
  static constexpr int kButtonPage = MainSheetModel::kButtonPage;
  static constexpr int kStickPage = MainSheetModel::kStickPage;
  static constexpr int kTestPage = MainSheetModel::kTestPage;
  static constexpr int kAutoSwitchPage = MainSheetModel::kAutoSwitchPage;

  CPropsheetMain(UiContext& context, int startPage, QWidget* parent = nullptr);
  ~CPropsheetMain() override;

  MainSheetModel& Model() const { return ModelAs<MainSheetModel>(); }
  // ID_UPDATE_CONTROL for the button page: refreshes it from memory when its page has been
  // shown since the sheet opened; otherwise does nothing (the page fills itself when shown).
  void RefreshButtonPage();
  int ActivePageIndex() const;
  // Stores the active page as the one to open on next time, as closing does.
  void StoreActivePage();

  ModelPage* ButtonPage() const { return PageAt(kButtonPage); }
  ModelPage* StickPage() const { return PageAt(kStickPage); }
  ModelPage* TestPage() const { return PageAt(kTestPage); }
  ModelPage* AutoSwitchPage() const { return PageAt(kAutoSwitchPage); }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Esc closes the sheet like its close box.
  void reject() override;

 private:
  QIcon m_hIcon;
  bool closed_ = false;
};

}  // namespace quillaro
