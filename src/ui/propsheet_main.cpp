// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/propsheet_main.h"

#include <QCloseEvent>
#include <QFile>

#include "ui/prop_button.h"
#include "ui/prop_stick.h"
#include "ui/prop_test.h"

namespace quillaro {
namespace {

constexpr const char* kIconResource = ":/icons/quillaro.svg";

}  // namespace

CPropsheetMain::CPropsheetMain(UiContext& context, int startPage, QWidget* parent)
    : PropertySheet(QString(), Buttons::kNone, parent), model_(context) {
  setWindowTitle(QString::fromStdString(model_.Title()));
  setModal(false);
  m_pageButton = new CPropButton(model_.ButtonPage(), this);
  m_pageStick = new CPropStick(model_.StickPage(), this);
  m_pageTest = new CPropTest(model_.TestPage(), this);
  m_pageAutoSwitch = new ModelPage(model_.AutoSwitchPage(), this);
  AddPage(m_pageButton);
  AddPage(m_pageStick);
  AddPage(m_pageTest);
  AddPage(m_pageAutoSwitch);
  SetActivePage(startPage);
  if (QFile::exists(QString::fromUtf8(kIconResource))) {
    m_hIcon = QIcon(QString::fromUtf8(kIconResource));
    setWindowIcon(m_hIcon);
  }
}

CPropsheetMain::~CPropsheetMain() {
  // Destroyed without a close (the owner went first): the active page still lets go of
  // what it holds. The pages go with the window, after the model.
  Deactivate(false);
  for (ModelPage* page :
       std::initializer_list<ModelPage*>{m_pageButton, m_pageStick, m_pageTest, m_pageAutoSwitch}) {
    page->Binding().Detach();
  }
}

void CPropsheetMain::setVisible(bool visible) {
  if (visible && !initialised_) {
    initialised_ = true;
    // An index that names no page leaves the start page active.
    SetActivePage(model_.StartPage());
  }
  PropertySheet::setVisible(visible);
}

void CPropsheetMain::RefreshButtonPage() {
  m_pageButton->OnUpdateControl();
}

int CPropsheetMain::ActivePageIndex() const {
  return GetActiveIndex();
}

void CPropsheetMain::StoreActivePage() {
  model_.RememberPage(ActivePageIndex());
}

void CPropsheetMain::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) return;
  closed_ = true;
  model_.Ended(ActivePageIndex(), IDCANCEL);
  Deactivate(false);
  hide();
  emit closed();
}

void CPropsheetMain::reject() {
  close();
}

}  // namespace quillaro
