// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Example settings that fill every field the settings windows show: assignments of every
// kind with rapid fire and reverse, three favourites (the current one with a Japanese
// name), stick speeds off their defaults, and rules for the window in front, one of them
// for a favourite that no longer exists. Both hosts' screenshot tours photograph them, so
// that their images can be set side by side.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "settings/focus_rules.h"
#include "settings/records.h"

namespace quillaro {

// `f` is a pages or user-interface fixture: its settings, its storage and WriteFavourite.
// `programs` are four program names as the system names them.
template <class Fixture>
void FillExampleSettings(Fixture& f, const std::array<std::string, 4>& programs) {
  struct Assignment {
    int index;
    EButtonType type;
    int detail;  // mouse button, key code or function
    bool rf;
    bool reverse;
  };
  constexpr Assignment kExample[] = {
      {0, BUTTON_MOUSE, MOUSE_LEFT, true, false},
      {1, BUTTON_MOUSE, MOUSE_RIGHT, false, false},
      {2, BUTTON_KEYBOARD, 0x0D, false, false},
      {3, BUTTON_FUNCTION, FUNC_COPY, false, false},
      {4, BUTTON_FUNCTION, FUNC_PASTE, false, false},
      {5, BUTTON_KEYBOARD, 0x41, false, true},
      {8, BUTTON_FUNCTION, FUNC_SCROLL_UP, false, false},
      {9, BUTTON_FUNCTION, FUNC_REDO, false, false},
  };
  PadButtonArray buttons{};
  for (const Assignment& a : kExample) {
    CPadButton& b = buttons[static_cast<size_t>(a.index)];
    b.m_eButtonType = a.type;
    b.m_eMouseButton = a.type == BUTTON_MOUSE ? static_cast<EMouseButton>(a.detail) : MOUSE_LEFT;
    b.m_nKeyboardVKey = a.type == BUTTON_KEYBOARD ? a.detail : 0;
    if (a.type == BUTTON_FUNCTION) b.m_eFunctionButton = static_cast<EFunctionButton>(a.detail);
    b.m_bRF = a.rf;
    b.m_bReverse = a.reverse;
  }
  buttons[0].SetRFSpeed(7);
  buttons[0].m_iRFWaitTime = 1200;
  f.settings.SetPadButtons(buttons);
  f.storage.SaveFavouriteAs("ブラウザ用");
  f.WriteFavourite("ゲーム");
  f.WriteFavourite("Editor");
  f.storage.SetCurrentFavourite("ブラウザ用");
  f.storage.SerializeFavourite(false);

  CStickOption stick;
  stick.m_eMode = STICK_ANALOG_RELATIVE;
  stick.m_iDRel_Speed = 1190;
  stick.m_iDRel_ButtonT = 2;
  stick.m_iDRel_ButtonS = -1;
  stick.m_iARel_StillRegion = 90;
  stick.m_iARel_Speed = 2000;
  stick.m_iARel_ButtonS = 11;
  stick.m_ptAAbs_TopLeftX = -750;
  stick.m_ptAAbs_TopLeftY = -800;
  f.settings.SetStickOption(stick);

  // Rules for the window in front, one of them for a favourite that no longer exists.
  f.storage.SaveFocusRules({true,
                            {{programs[0], "", "ブラウザ用"},
                             {programs[1], "", "ゲーム"},
                             {programs[2], "メモ", "Editor"},
                             {programs[3], "", "削除済み"}}});
}

}  // namespace quillaro
