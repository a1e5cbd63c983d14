#include "ui/propsheet_setting_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>

#include "ui/prop_assign.h"
#include "ui/prop_rapid.h"

namespace quillaro {
namespace {

// The substituted dialog font runs a little wider than the one the pages were drawn
// with: a text or check box whose text would be cut off gets the width that it needs, as
// far as the page reaches. Positions and heights stay as designed.
void WidenTextsToFit(DialogPanel* page) {
  for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(control)) {
      needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() +
               2 * label->frameWidth();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      needed = button->sizeHint().width();
    }
    if (needed > control->width()) {
      // One line, as high as designed: no wrapping at a fraction of a pixel.
      if (auto* label = qobject_cast<QLabel*>(control)) label->setWordWrap(false);
      control->resize(std::min(needed, page->width() - control->x()), control->height());
    }
  }
}

}  // namespace

int CPropsheetSettingButton::s_nLastActivePage = 0;

CPropsheetSettingButton::CPropsheetSettingButton(int index, const CPadButton& record,
                                                 QWidget* parent)
    : PropertySheet(QStringLiteral("ボタン設定"), Buttons::kOkCancel, parent),
      m_PadButton(record),
      m_nButton(index),
      m_pageRapid(new CPropRapid(&m_PadButton, this)),
      m_pageAssign(new CPropAssign(&m_PadButton, this)) {
  for (PropertyPage* page :
       {static_cast<PropertyPage*>(m_pageAssign), static_cast<PropertyPage*>(m_pageRapid)}) {
    WidenTextsToFit(page);
    AddPage(page);
  }
  setWindowTitle(QStringLiteral(" ボタン %1").arg(m_nButton));
  SetActivePage(s_nLastActivePage);
}

CPropsheetSettingButton::~CPropsheetSettingButton() = default;

void CPropsheetSettingButton::done(int result) {
  // OK and Cancel alike: the next sheet of the run opens on this page.
  if (const int active = GetActiveIndex(); active >= 0) s_nLastActivePage = active;
  PropertySheet::done(result);
}

}  // namespace quillaro
