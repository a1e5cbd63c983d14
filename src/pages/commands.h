// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Command numbers shared by the tray menu, the main frame and the settings sheet.
#pragma once

namespace quillaro {

inline constexpr int ID_SHOWSETTINGDIALOG = 32771;        // open or raise the settings sheet
inline constexpr int ID_CHOOSE_BUTTONSETTING_1 = 32772;   // the favourite at tray position 0
inline constexpr int ID_CHOOSE_BUTTONSETTING_10 = 32781;  // ... and at position 9
inline constexpr int ID_UPDATE_CONTROL = 32782;           // refresh the button page from memory
inline constexpr int ID_APP_EXIT = 57665;                 // end the program

}  // namespace quillaro
