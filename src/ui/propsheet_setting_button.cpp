#include "ui/propsheet_setting_button.h"

#include "ui/prop_assign.h"
#include "ui/prop_rapid.h"

namespace quillaro {

int CPropsheetSettingButton::s_nLastActivePage = 0;

CPropsheetSettingButton::CPropsheetSettingButton(int index, const CPadButton& record,
                                                 QWidget* parent)
    : PropertySheet(QStringLiteral("ボタン設定"), Buttons::kOkCancel, parent),
      m_PadButton(record),
      m_nButton(index),
      m_pageRapid(new CPropRapid(&m_PadButton, this)),
      m_pageAssign(new CPropAssign(&m_PadButton, this)) {
  AddPage(m_pageAssign);
  AddPage(m_pageRapid);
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
