// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/assign_page_model.h"

#include <array>
#include <string_view>
#include <utility>

#include "settings/names.h"

namespace quillaro {
namespace {

// Keeps the controls of the button assignment page and one CPadButton record in step. OnEvent
// writes a user's choice straight into the record, then UpdateControls rebuilds what the page
// shows from that record, so the record is the single source for the display. Key strokes take a
// longer path: focus on the key box switches capturing on, and the strokes then reach
// OnKeyCaptured, which stores them and refreshes the page if needed.
constexpr std::pair<int, EButtonType> kTypeRadios[] = {
    {AssignPageIds::kRadioMouse, BUTTON_MOUSE},
    {AssignPageIds::kRadioKeyboard, BUTTON_KEYBOARD},
    {AssignPageIds::kRadioFunction, BUTTON_FUNCTION},
    {AssignPageIds::kRadioNone, BUTTON_NONE},
};

template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

bool IsScrollFunction(EFunctionButton function) {
  return function == FUNC_SCROLL_DOWN || function == FUNC_SCROLL_UP;
}

}  // namespace

int AssignPageModel::s_nLastHookVKey = -1;

AssignPageModel::AssignPageModel(CPadButton* button)
    : PageModel(kAssignPageTemplate), m_pButton(button) {}

void AssignPageModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      // The lists are filled before UpdateControls selects entries in them.
      SetItems(kComboFunction, Names(g_FunctionNames));
      SetItems(kComboMouseButton, Names(g_MouseButtonNames));
      UpdateControls();
      break;
    case EventKind::kClick:
      for (const auto& [id, type] : kTypeRadios) {
        if (event.id != id) continue;
        m_pButton->m_eButtonType = type;
        UpdateControls();
      }
      break;
    case EventKind::kSelChange:
      // A negative value names no entry and must not reach the casts below, which store the list
      // index as the enumeration value. The name tables must therefore keep the order of their
      // enumerations.
      if (event.value < 0) break;
      if (event.id == kComboFunction) {
        m_pButton->m_eFunctionButton = static_cast<EFunctionButton>(event.value);
      } else if (event.id == kComboMouseButton) {
        m_pButton->m_eMouseButton = static_cast<EMouseButton>(event.value);
      } else if (event.id == kComboOption && IsScrollFunction(m_pButton->m_eFunctionButton)) {
        // Reached only for scroll functions. For the others the list holds just a placeholder, and
        // storing its index would overwrite the scroll setting.
        m_pButton->m_eScrollSetting = static_cast<EScrollSetting>(event.value);
      } else {
        break;
      }
      UpdateControls();
      break;
    case EventKind::kFocus:
      if (event.id != kEditKey) break;
      capturing_ = event.value != 0;
      Host().CaptureKeys(kEditKey, capturing_);
      break;
    case EventKind::kKey:
      if (event.id == kEditKey && capturing_) OnKeyCaptured(event.vkey, event.lparam);
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void AssignPageModel::UpdateControls() {
  const CPadButton& b = *m_pButton;
  Select(kComboFunction, b.m_eFunctionButton);
  Select(kComboMouseButton, b.m_eMouseButton);
  SetText(kEditKey, std::string(GetKeyDisplayName(b.m_nKeyboardVKey)));

  int checked = 0;  // a type outside the enumeration checks nothing and enables nothing
  for (const auto& [id, type] : kTypeRadios) {
    if (b.m_eButtonType == type) checked = id;
  }
  Enable(kComboMouseButton, checked == kRadioMouse);
  Enable(kEditKey, checked == kRadioKeyboard);
  Enable(kComboFunction, checked == kRadioFunction);
  for (const auto& [id, type] : kTypeRadios) Check(id, id == checked);

  const bool scroll = IsScrollFunction(b.m_eFunctionButton);
  if (scroll) {
    SetItems(kComboOption, Names(g_ScrollNames));
    Select(kComboOption, b.m_eScrollSetting);
  } else {
    SetItems(kComboOption, {std::string(kNoOptionText)});
    Select(kComboOption, 0);
  }
  // The option list follows the chosen function even while another type is selected, but can be
  // used only when the type is function too.
  Enable(kComboOption, scroll && checked == kRadioFunction);

  SetText(kSpecialMessage, b.m_eFunctionButton == FUNC_REDO ? kRedoWarningText : "");
  // While the box takes keys it reads like an editable box.
  SetLook(kEditKey, EditLook{b.m_eButtonType == BUTTON_KEYBOARD, kKeyTextColour});
}

void AssignPageModel::OnKeyCaptured(std::int32_t vkey, std::int32_t lparam) {
  // The box is refreshed when the key differs from the one shown, also on the first
  // keystroke of a sheet whose record holds another key than the run's last capture.
  const bool changed = vkey != s_nLastHookVKey || vkey != m_pButton->m_nKeyboardVKey;
  m_pButton->m_nKeyboardVKey = vkey;
  // Stored even when the key code is unchanged, since KeyboardAction takes the scan code from this
  // value and it may differ for the same key code.
  m_pButton->m_nKeyboardLParam = lparam;
  if (changed) UpdateControls();
  s_nLastHookVKey = vkey;
}

}  // namespace quillaro
