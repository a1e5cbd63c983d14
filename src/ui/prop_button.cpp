#include "ui/prop_button.h"

#include <QListWidget>

namespace quillaro {
namespace {
constexpr ControlTemplate kDialog107[] = {
    {CPropButton::IDC_FAVOURITES, ControlKind::kListBox, "", 14, 185, 129, 68,
     kFlagSorted | kFlagTabStop},
};
constexpr DialogTemplate kTemplate107{CPropButton::IDD, "ボタン設定", 222, 274, kDialog107};
}  // namespace

CPropButton::CPropButton(UiContext& context, QWidget* parent)
    : PropertyPage(kTemplate107, parent), context_(context) {
  m_lbFavourites = ControlAs<QListWidget>(IDC_FAVOURITES);
}

CPropButton::~CPropButton() = default;

bool CPropButton::OnSetActive() {
  OnUpdateControl();
  return true;
}

void CPropButton::OnUpdateControl() {}

QString CPropButton::AssignmentRowText(int, const CPadButton&, const CStickOption&) {
  return QString();
}

}  // namespace quillaro
