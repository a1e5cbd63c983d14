// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Property sheets: a window with a tab per page; a page is a DialogPanel that is told when
// it becomes and stops being the active page.
//
// Shared by the main settings sheet and the per-button sheet.
#pragma once

#include <QDialog>
#include <QTabWidget>
#include <vector>

#include "ui/dialog_template.h"

namespace quillaro {

class PropertyPage : public DialogPanel {
  Q_OBJECT

 public:
  explicit PropertyPage(const DialogTemplate& tmpl, QWidget* parent = nullptr);
  // The page becomes active (first time included: OnInitDialog runs before the first
  // OnSetActive). Return false to refuse.
  virtual bool OnSetActive() { return true; }
  // The page stops being active (another tab, or the sheet closes). Return false to refuse.
  virtual bool OnKillActive() { return true; }
  // Runs once, before the page is first shown (the page's window creation).
  virtual void OnInitDialog() {}
  bool Initialised() const { return initialised_; }

 private:
  friend class PropertySheet;
  bool initialised_ = false;
};

class PropertySheet : public QDialog {
  Q_OBJECT

 public:
  enum class Buttons { kNone, kOkCancel };
  PropertySheet(const QString& title, Buttons buttons, QWidget* parent = nullptr);

  // Adds a page; its tab label is its template's caption. The sheet does not own pages
  // held by value elsewhere; pass heap pages with the sheet as parent.
  void AddPage(PropertyPage* page);
  int PageCount() const;
  PropertyPage* Page(int index) const;
  int GetActiveIndex() const;
  // Activates a page (no effect for an index that names no page).
  void SetActivePage(int index);
  QTabWidget* Tabs() const { return tabs_; }
  // Showing the sheet initialises and activates the page of the current tab.
  void setVisible(bool visible) override;

 protected:
  // Deactivates the active page before the window goes (the modal OK/Cancel path and
  // close()); subclasses that override must call the base. OK stays open when the page
  // refuses to be left; every other way out deactivates it regardless.
  void done(int result) override;
  // Deactivates the active page, if any; false when it refused and `mayRefuse` is set.
  bool Deactivate(bool mayRefuse);

 private:
  void OnTabChanged(int index);
  void Activate(int index);
  QTabWidget* tabs_;
  std::vector<PropertyPage*> pages_;
  int active_ = -1;
};

}  // namespace quillaro
