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
    : PropertySheet(QStringLiteral("Quillaro"), Buttons::kNone, parent), context_(context) {
  setModal(false);
  m_pageButton = new CPropButton(context_, this);
  m_pageStick = new CPropStick(context_, this);
  m_pageTest = new CPropTest(context_, this);
  AddPage(m_pageButton);
  AddPage(m_pageStick);
  AddPage(m_pageTest);
  SetActivePage(startPage);
  if (QFile::exists(QString::fromUtf8(kIconResource))) {
    m_hIcon = QIcon(QString::fromUtf8(kIconResource));
    setWindowIcon(m_hIcon);
  }
}

CPropsheetMain::~CPropsheetMain() {
  // Destroyed without a close (the owner went first): the active page still lets go of
  // what it holds.
  Deactivate(false);
}

void CPropsheetMain::setVisible(bool visible) {
  if (visible && !initialised_) {
    initialised_ = true;
    // An index that names no page leaves the start page active.
    SetActivePage(context_.storage.LoadLastActivePage());
  }
  PropertySheet::setVisible(visible);
}

void CPropsheetMain::RefreshButtonPage() {
  if (m_pageButton->Initialised()) m_pageButton->OnUpdateControl();
}

int CPropsheetMain::ActivePageIndex() const {
  return GetActiveIndex();
}

void CPropsheetMain::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) return;
  closed_ = true;
  context_.storage.SaveLastActivePage(ActivePageIndex());
  Deactivate(false);
  hide();
  emit closed();
}

void CPropsheetMain::reject() {
  close();
}

}  // namespace quillaro
