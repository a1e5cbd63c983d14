// The main settings sheet: a modeless window with the button, stick and test pages.
//
// PUBLIC CONTRACT used by the application's main frame: construct, show, RefreshButtonPage
// on a favourite chosen from the tray, close() on shutdown. On close the sheet stores its
// active page and emits closed(); the owner then deletes it and clears its pointer.
#pragma once

#include <QWidget>

#include "ui/ui_context.h"

namespace quillaro {

class CPropsheetMain : public QWidget {
  Q_OBJECT

 public:
  CPropsheetMain(UiContext& context, int startPage, QWidget* parent = nullptr);
  ~CPropsheetMain() override;

  // ID_UPDATE_CONTROL for the button page: refreshes it from memory when its page has been
  // shown since the sheet opened; otherwise does nothing (the page fills itself when shown).
  void RefreshButtonPage();
  int ActivePageIndex() const;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  UiContext& context_;
};

}  // namespace quillaro
