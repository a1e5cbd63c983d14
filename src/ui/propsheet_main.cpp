// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/propsheet_main.h"

#include <QCloseEvent>
#include <QFile>
#include <memory>

#include "pages/commands.h"

namespace quillaro {
namespace {

constexpr const char* kIconResource = ":/icons/quillaro.svg";

}  // namespace

CPropsheetMain::CPropsheetMain(UiContext& context, int startPage, QWidget* parent)
    : ModelSheet(std::make_unique<MainSheetModel>(context), parent) {
  setModal(false);
  SetActivePage(startPage);
  if (QFile::exists(QString::fromUtf8(kIconResource))) {
    m_hIcon = QIcon(QString::fromUtf8(kIconResource));
    setWindowIcon(m_hIcon);
  }
}

CPropsheetMain::~CPropsheetMain() = default;

void CPropsheetMain::RefreshButtonPage() {
  ButtonPage()->Binding().Dispatch(Event::Command(ID_UPDATE_CONTROL));
}

int CPropsheetMain::ActivePageIndex() const {
  return GetActiveIndex();
}

void CPropsheetMain::StoreActivePage() {
  Model().RememberPage(ActivePageIndex());
}

void CPropsheetMain::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) return;
  closed_ = true;
  Model().Ended(ActivePageIndex(), IDCANCEL);
  Deactivate(false);
  hide();
  emit closed();
}

void CPropsheetMain::reject() {
  close();
}

}  // namespace quillaro
