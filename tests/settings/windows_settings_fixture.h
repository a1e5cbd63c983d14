// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The settings folder tests/settings/fixtures/windows-cp932: what the Windows program
// writes on a Japanese system (code page 932, CR LF) for the settings below. The Windows
// tests write it and compare the bytes; the settings tests read it on every system.
#pragma once

#include <string_view>

#include "settings/records.h"
#include "settings/storage.h"

namespace quillaro::fixture {

inline constexpr std::string_view kWindowsCp932Folder = "tests/settings/fixtures/windows-cp932";
inline constexpr std::string_view kFavourite = "新規設定";
inline constexpr int kPage = 2;

inline CStickOption StickOption() {
  CStickOption option;
  option.m_eMode = STICK_ANALOG_ABSOLUTE;
  option.m_iDRel_Speed = 700;
  return option;
}

inline CPadButton Button0() {
  CPadButton button;
  button.m_eButtonType = BUTTON_KEYBOARD;
  button.m_nKeyboardVKey = 65;
  button.m_nKeyboardLParam = 0x1E0001;
  return button;
}

// Writes the folder's settings in the program's order of saves.
inline void WriteSettings(Storage& storage) {
  storage.SerializeAppVersion(true);
  storage.SetCurrentFavourite(std::string(kFavourite));
  storage.SetPadButton(0, Button0());
  storage.SetStickOption(StickOption());
  storage.SaveLastActivePage(kPage);
}

}  // namespace quillaro::fixture
