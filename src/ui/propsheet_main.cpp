// Placeholder sheet until the pages exist: an empty window titled "Quillaro".
#include "ui/propsheet_main.h"

#include <QCloseEvent>

namespace quillaro {

CPropsheetMain::CPropsheetMain(UiContext& context, int /*startPage*/, QWidget* parent)
    : QWidget(parent), context_(context) {
  setWindowTitle(QStringLiteral("Quillaro"));
  resize(400, 300);
}

CPropsheetMain::~CPropsheetMain() = default;

void CPropsheetMain::RefreshButtonPage() {}

int CPropsheetMain::ActivePageIndex() const { return 0; }

void CPropsheetMain::closeEvent(QCloseEvent* event) {
  context_.storage.SaveLastActivePage(ActivePageIndex());
  event->accept();
  emit closed();
}

}  // namespace quillaro
