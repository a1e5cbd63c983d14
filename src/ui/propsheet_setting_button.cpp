#include "ui/propsheet_setting_button.h"

namespace quillaro {

int CPropsheetSettingButton::s_nLastActivePage = 0;

CPropsheetSettingButton::CPropsheetSettingButton(int index, const CPadButton& record,
                                                 QWidget* parent)
    : PropertySheet(QStringLiteral("ボタン設定"), Buttons::kOkCancel, parent),
      m_PadButton(record),
      m_nButton(index),
      m_pageRapid(nullptr),
      m_pageAssign(nullptr) {
  setWindowTitle(QStringLiteral(" ボタン %1").arg(m_nButton));
}

CPropsheetSettingButton::~CPropsheetSettingButton() = default;

void CPropsheetSettingButton::done(int result) {
  s_nLastActivePage = GetActiveIndex();
  PropertySheet::done(result);
}

}  // namespace quillaro
