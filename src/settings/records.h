// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The two settings records, their enumerations and their defaults.
//
// Enumerations have a fixed 32-bit underlying type: a hand-edited file may hold any
// integer, and such a value must survive a load/save round trip unchanged. Code that
// acts on a value outside the named range does nothing with it.
#pragma once

#include <array>
#include <cstdint>

namespace quillaro {

class ProfileFile;

enum EButtonType : std::int32_t {
  BUTTON_NONE = 0,
  BUTTON_MOUSE = 1,
  BUTTON_KEYBOARD = 2,
  BUTTON_FUNCTION = 3,
};

enum EMouseButton : std::int32_t {
  MOUSE_LEFT = 0,
  MOUSE_RIGHT = 1,
  MOUSE_MIDDLE = 2,
  MOUSE_DOUBLE = 3,  // double click of the left button
};

enum EFunctionButton : std::int32_t {
  FUNC_SCROLL_DOWN = 0,
  FUNC_SCROLL_UP = 1,
  FUNC_CUT = 2,
  FUNC_COPY = 3,
  FUNC_PASTE = 4,
  FUNC_UNDO = 5,
  FUNC_REDO = 6,
  FUNC_CLOSE = 7,
  FUNC_MINIMIZE = 8,
  FUNC_MAXIMIZE = 9,
  FUNC_PREV_WINDOW = 10,
  FUNC_NEXT_WINDOW = 11,
};

enum EScrollSetting : std::int32_t {
  SCROLL_3_LINES = 0,
  SCROLL_6_LINES = 1,
  SCROLL_9_LINES = 2,
  SCROLL_PAGE = 3,
};

enum EStickMode : std::int32_t {
  STICK_ANALOG_RELATIVE = 0,
  STICK_ANALOG_ABSOLUTE = 1,
  STICK_DIGITAL = 2,
  STICK_KEYBOARD = 3,
};

inline constexpr int kPadButtonCount = 32;

// Rapid-fire period in milliseconds for a speed in repeats per second: 1000 / speed in
// double precision stored as a float; the largest finite float for speed 0 (never repeats).
float RFIntervalFromSpeed(std::int32_t speed);

// What one controller button does. Copied whole by plain assignment.
struct CPadButton {
  EButtonType m_eButtonType = BUTTON_NONE;
  EMouseButton m_eMouseButton = MOUSE_LEFT;
  std::int32_t m_nKeyboardVKey = 0;    // virtual-key code; 0 means no key
  std::int32_t m_nKeyboardLParam = 0;  // keystroke parameter captured with the key
  EFunctionButton m_eFunctionButton = FUNC_CUT;
  EScrollSetting m_eScrollSetting = SCROLL_6_LINES;
  bool m_bRF = false;
  std::int32_t m_iRFWaitTime = 0;  // ms from the press to the start of rapid fire
  float m_fRFInterval = 1000.0f;   // derived from m_iRFSpeed, never stored
  bool m_bReverse = false;
  std::int32_t m_iRFSpeed = 1;  // repeats per second

  // Sets m_iRFSpeed and recomputes m_fRFInterval in the same step (the invariant).
  void SetRFSpeed(std::int32_t speed) {
    m_iRFSpeed = speed;
    m_fRFInterval = RFIntervalFromSpeed(speed);
  }

  // Saves (bSave true) or loads this record as section "PadButton<index>".
  void Serialize(bool bSave, int index, ProfileFile& profile);

  friend bool operator==(const CPadButton&, const CPadButton&) = default;
};

// How the stick drives the cursor. The in-memory defaults are the file's read defaults,
// so a record that was never loaded behaves like a first start.
struct CStickOption {
  EStickMode m_eMode = STICK_DIGITAL;
  std::int32_t m_iDRel_Speed = 825;
  std::int32_t m_iDRel_SpeedS = 100;
  std::int32_t m_iDRel_SpeedT = 3000;
  std::int32_t m_iDRel_ButtonS = 6;
  std::int32_t m_iDRel_ButtonT = 7;
  std::int32_t m_iARel_StillRegion = 195;
  std::int32_t m_iARel_Speed = 1000;
  std::int32_t m_iARel_SpeedS = 100;
  std::int32_t m_iARel_SpeedT = 5000;
  std::int32_t m_iARel_ButtonS = 6;
  std::int32_t m_iARel_ButtonT = 7;
  std::int32_t m_ptAAbs_TopLeftX = -900;
  std::int32_t m_ptAAbs_TopLeftY = -900;

  // Saves (bSave true) or loads the sections "CStickOption" and "CStickOption/Stick".
  void Serialize(bool bSave, ProfileFile& profile);

  friend bool operator==(const CStickOption&, const CStickOption&) = default;
};

using PadButtonArray = std::array<CPadButton, kPadButtonCount>;

}  // namespace quillaro
