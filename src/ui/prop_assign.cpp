#include "ui/prop_assign.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>

#include "settings/names.h"
#include "ui/key_capture.h"

namespace quillaro {
namespace {

constexpr std::pair<int, EButtonType> kTypeRadios[] = {
    {CPropAssign::kRadioMouse, BUTTON_MOUSE},
    {CPropAssign::kRadioKeyboard, BUTTON_KEYBOARD},
    {CPropAssign::kRadioFunction, BUTTON_FUNCTION},
    {CPropAssign::kRadioNone, BUTTON_NONE},
};

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <std::size_t N>
void Fill(QComboBox* combo, const std::array<std::string_view, N>& names) {
  combo->clear();
  for (std::string_view name : names) combo->addItem(Text(name));
}

// Selects the item at a stored value's position; a value outside the list selects none.
void SelectItem(QComboBox* combo, int value) {
  combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

bool IsScrollFunction(EFunctionButton function) {
  return function == FUNC_SCROLL_DOWN || function == FUNC_SCROLL_UP;
}

}  // namespace

int CPropAssign::s_nLastHookVKey = -1;

CPropAssign::CPropAssign(CPadButton* button, QWidget* parent)
    : PropertyPage(kDialog133, parent),
      m_pButton(button),
      m_stSpecialMessage(ControlAs<QLabel>(kSpecialMessage)),
      m_cbOption(ControlAs<QComboBox>(kComboOption)),
      m_cbMouseButton(ControlAs<QComboBox>(kComboMouseButton)),
      m_cbFunction(ControlAs<QComboBox>(kComboFunction)),
      m_editKey(ControlAs<QLineEdit>(kEditKey)),
      m_typeGroup(new QButtonGroup(this)),
      m_keyCapture(new KeyCapture(m_editKey)),
      m_crKeyBack(QApplication::palette().color(QPalette::Active, QPalette::Base)),
      m_crKeyText(KeyTextColour()) {
  // The four type buttons are one group, although other controls lie between them.
  for (const auto& [id, type] : kTypeRadios) {
    auto* radio = ControlAs<QRadioButton>(id);
    if (radio->group() != nullptr) radio->group()->removeButton(radio);
    m_typeGroup->addButton(radio, id);
    connect(radio, &QRadioButton::clicked, this, [this, type = type] { OnTypeClicked(type); });
  }
  connect(m_cbFunction, &QComboBox::activated, this, [this](int index) {
    m_pButton->m_eFunctionButton = static_cast<EFunctionButton>(index);
    UpdateControls();
  });
  connect(m_cbMouseButton, &QComboBox::activated, this, [this](int index) {
    m_pButton->m_eMouseButton = static_cast<EMouseButton>(index);
    UpdateControls();
  });
  connect(m_cbOption, &QComboBox::activated, this, [this](int index) {
    if (!IsScrollFunction(m_pButton->m_eFunctionButton)) return;
    m_pButton->m_eScrollSetting = static_cast<EScrollSetting>(index);
    UpdateControls();
  });
  connect(m_keyCapture, &KeyCapture::keyCaptured, this, &CPropAssign::OnKeyCaptured);
}

CPropAssign::~CPropAssign() = default;

void CPropAssign::OnInitDialog() {
  Fill(m_cbFunction, g_FunctionNames);
  Fill(m_cbMouseButton, g_MouseButtonNames);
  UpdateControls();
}

void CPropAssign::UpdateControls() {
  const CPadButton& b = *m_pButton;
  SelectItem(m_cbFunction, b.m_eFunctionButton);
  SelectItem(m_cbMouseButton, b.m_eMouseButton);

  m_editKey->setText(Text(GetKeyDisplayName(b.m_nKeyboardVKey)));

  // At most one detail control is enabled. Each control is set once to its final state: a
  // key box disabled for a moment would lose the focus and with it the capture.
  int checked = 0;
  switch (b.m_eButtonType) {
    case BUTTON_NONE:
      checked = kRadioNone;
      break;
    case BUTTON_MOUSE:
      checked = kRadioMouse;
      break;
    case BUTTON_KEYBOARD:
      checked = kRadioKeyboard;
      break;
    case BUTTON_FUNCTION:
      checked = kRadioFunction;
      break;
  }
  m_cbMouseButton->setEnabled(checked == kRadioMouse);
  m_editKey->setEnabled(checked == kRadioKeyboard);
  m_cbFunction->setEnabled(checked == kRadioFunction);
  // Clearing every button of an exclusive group needs the exclusivity lifted meanwhile.
  m_typeGroup->setExclusive(false);
  for (const auto& [id, type] : kTypeRadios) m_typeGroup->button(id)->setChecked(id == checked);
  m_typeGroup->setExclusive(true);

  // The option list offers scroll amounts for the two scroll functions only, and is
  // enabled only together with the function list.
  const bool scroll = IsScrollFunction(b.m_eFunctionButton);
  m_cbOption->clear();
  if (scroll) {
    Fill(m_cbOption, g_ScrollNames);
    SelectItem(m_cbOption, b.m_eScrollSetting);
  } else {
    m_cbOption->addItem(Text(kNoOptionText));
    m_cbOption->setCurrentIndex(0);
  }
  m_cbOption->setEnabled(scroll && checked == kRadioFunction);

  m_stSpecialMessage->setText(b.m_eFunctionButton == FUNC_REDO ? QString::fromUtf8(kRedoWarningText)
                                                               : QString());
  UpdateKeyBoxColours();
}

void CPropAssign::OnTypeClicked(EButtonType type) {
  m_pButton->m_eButtonType = type;
  UpdateControls();
}

void CPropAssign::OnKeyCaptured(int vkey, int lparam) {
  // The box is refreshed when the key differs from the one shown, also on the first
  // keystroke of a sheet whose record holds another key than the run's last capture.
  const bool changed = vkey != s_nLastHookVKey || vkey != m_pButton->m_nKeyboardVKey;
  m_pButton->m_nKeyboardVKey = vkey;
  m_pButton->m_nKeyboardLParam = lparam;
  if (changed) UpdateControls();
  s_nLastHookVKey = vkey;
}

void CPropAssign::UpdateKeyBoxColours() {
  // While the box takes keys it reads like an editable box; otherwise it keeps the
  // style's own colours.
  QPalette palette = QApplication::palette(m_editKey);
  if (m_pButton->m_eButtonType == BUTTON_KEYBOARD) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::Text, m_crKeyText);
      palette.setColor(group, QPalette::Base, m_crKeyBack);
    }
  }
  m_editKey->setPalette(palette);
}

}  // namespace quillaro
