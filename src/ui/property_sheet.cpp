// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/property_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillaro {
namespace {

// The sheet's margins and its buttons' size, in dialog units of the dialog font.
constexpr int kMarginX = 4;
constexpr int kMarginY = 4;
constexpr int kButtonCx = 50;
constexpr int kButtonCy = 14;
constexpr int kButtonGap = 4;

}  // namespace

PropertyPage::PropertyPage(const DialogTemplate& tmpl, QWidget* parent)
    : DialogPanel(tmpl, parent) {}

PropertySheet::PropertySheet(const QString& title, Buttons buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(title);
  setFont(DialogFont());
  const DialogUnits units(font());

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(units.X(kMarginX), units.Y(kMarginY), units.X(kMarginX),
                             units.Y(kMarginY));
  layout->setSpacing(units.Y(kMarginY));
  tabs_ = new QTabWidget(this);
  tabs_->setUsesScrollButtons(false);
  layout->addWidget(tabs_);

  if (buttons == Buttons::kOkCancel) {
    auto* row = new QHBoxLayout;
    row->setSpacing(units.X(kButtonGap));
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    for (QPushButton* button : {ok, cancel}) {
      button->setFixedSize(units.Size(kButtonCx, kButtonCy));
      row->addWidget(button);
    }
    ok->setDefault(true);
    ok->setObjectName(QStringLiteral("sheetOk"));
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(row);
  }
  connect(tabs_, &QTabWidget::currentChanged, this, &PropertySheet::OnTabChanged);
}

void PropertySheet::AddPage(PropertyPage* page) {
  // pages_ grows in step with the tabs, so a tab index is also an index into it.
  pages_.push_back(page);
  // The first tab added becomes current at once, which would emit currentChanged.
  const QSignalBlocker block(tabs_);
  tabs_->addTab(page, QString::fromUtf8(page->Template().caption));
}

int PropertySheet::PageCount() const {
  return static_cast<int>(pages_.size());
}

PropertyPage* PropertySheet::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return pages_[static_cast<size_t>(index)];
}

int PropertySheet::GetActiveIndex() const {
  // Before the first showing, and again after Deactivate, active_ is -1 and the tab widget
  // answers, so a closed sheet still reports the page it was left on.
  return active_ >= 0 ? active_ : tabs_->currentIndex();
}

void PropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= PageCount()) return;
  tabs_->setCurrentIndex(index);
}

void PropertySheet::setVisible(bool visible) {
  // Runs before the window appears, so the page is initialised first. A sheet shown again after
  // done() activates its current page anew, but OnInitDialog is not repeated.
  if (visible && active_ < 0) Activate(tabs_->currentIndex());
  QDialog::setVisible(visible);
}

void PropertySheet::Activate(int index) {
  PropertyPage* page = Page(index);
  if (page == nullptr) return;
  if (!page->initialised_) {
    // Set first, so that an Activate reached from inside OnInitDialog cannot initialise the page
    // twice.
    page->initialised_ = true;
    page->OnInitDialog();
  }
  active_ = index;
  page->OnSetActive();
}

void PropertySheet::OnTabChanged(int index) {
  if (active_ < 0 || index == active_) return;  // not shown yet: the index is only recorded
  // The tab widget has already switched when this runs, so a refusal must switch it back: with
  // active_ 0 and a click on tab 2, it returns to tab 0. The blocked signal keeps this handler
  // from running again.
  if (!pages_[static_cast<size_t>(active_)]->OnKillActive()) {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(active_);
    return;
  }
  Activate(index);
}

// With mayRefuse false the page is still told through OnKillActive, but its answer is ignored.
// Resetting active_ makes a second call do nothing, so closing and then destroying a sheet leaves
// the page once.
bool PropertySheet::Deactivate(bool mayRefuse) {
  if (active_ < 0) return true;
  const bool left = pages_[static_cast<size_t>(active_)]->OnKillActive();
  if (!left && mayRefuse) return false;
  active_ = -1;
  return true;
}

void PropertySheet::done(int result) {
  // Returning here keeps the window open with its page still active; only Accepted can be refused.
  if (!Deactivate(result == QDialog::Accepted)) return;
  QDialog::done(result);
}

}  // namespace quillaro
