// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/records.h"

#include <limits>
#include <string>

#include "settings/profile.h"

namespace quillaro {

namespace {

// Maps the button and stick records to and from INI keys in a ProfileFile held in memory; disk
// access is left to the caller. One bSave flag picks the direction for a whole record, so saving
// and loading share a single list of key names and cannot drift apart. Loading overwrites each
// listed field, falling back to its read default when the key is missing or is not a 32-bit
// decimal integer. The rapid-fire interval has no key and is worked out again after a load.
constexpr std::string_view kStickVersionSection = "CStickOption";
constexpr std::string_view kStickSection = "CStickOption/Stick";
constexpr std::string_view kSaveVersionKey = "iSaveVersion";

// Saves or loads one integer field; the key is the field's name.
template <typename T>
void SerializeInt(bool bSave, ProfileFile& profile, std::string_view section, std::string_view key,
                  T& field, std::int32_t readDefault) {
  if (bSave) {
    profile.WriteProfileInt(section, key, static_cast<std::int32_t>(field));
  } else {
    // The cast does no range check: an enumeration value of 99 in the file loads as 99 and is
    // saved as 99 again.
    field = static_cast<T>(profile.GetProfileInt(section, key, readDefault));
  }
}

void SerializeBool(bool bSave, ProfileFile& profile, std::string_view section, std::string_view key,
                   bool& field) {
  if (bSave) {
    profile.WriteProfileInt(section, key, field ? 1 : 0);
  } else {
    // Any nonzero number loads as true, so a 5 in the file becomes 1 on the next save.
    field = profile.GetProfileInt(section, key, 0) != 0;
  }
}

}  // namespace

float RFIntervalFromSpeed(std::int32_t speed) {
  // Zero is handled apart because the division below would give infinity.
  if (speed == 0) return std::numeric_limits<float>::max();
  // Dividing as double keeps the fraction: speed 30 gives about 33.33 ms, where integer division
  // would give 33.
  return static_cast<float>(1000.0 / static_cast<double>(speed));
}

void CPadButton::Serialize(bool bSave, int index, ProfileFile& profile) {
  // Index 0 gives "PadButton0". The index is not checked here, and the string has to outlive the
  // calls below, which take only views of it.
  const std::string section = "PadButton" + std::to_string(index);
  SerializeInt(bSave, profile, section, "m_eButtonType", m_eButtonType, BUTTON_NONE);
  SerializeInt(bSave, profile, section, "m_eMouseButton", m_eMouseButton, MOUSE_LEFT);
  SerializeInt(bSave, profile, section, "m_eScrollSetting", m_eScrollSetting, SCROLL_6_LINES);
  // This read default differs from the member's initial FUNC_CUT, so a button loaded from an empty
  // profile does not equal a default-constructed one.
  SerializeInt(bSave, profile, section, "m_eFunctionButton", m_eFunctionButton, FUNC_SCROLL_DOWN);
  SerializeInt(bSave, profile, section, "m_nKeyboardVKey", m_nKeyboardVKey, 0);
  SerializeInt(bSave, profile, section, "m_nKeyboardLParam", m_nKeyboardLParam, 0);
  SerializeBool(bSave, profile, section, "m_bRF", m_bRF);
  SerializeBool(bSave, profile, section, "m_bReverse", m_bReverse);
  SerializeInt(bSave, profile, section, "m_iRFSpeed", m_iRFSpeed, 1);
  SerializeInt(bSave, profile, section, "m_iRFWaitTime", m_iRFWaitTime, 0);
  // The loop of keys above sets m_iRFSpeed directly, so the interval would still belong to the old
  // speed without this call.
  if (!bSave) SetRFSpeed(m_iRFSpeed);
}

void CStickOption::Serialize(bool bSave, ProfileFile& profile) {
  if (bSave) {
    profile.WriteProfileInt(kStickVersionSection, kSaveVersionKey, 1);
  } else {
    (void)profile.GetProfileInt(kStickVersionSection, kSaveVersionKey, 1);
  }
  const std::string_view s = kStickSection;
  SerializeInt(bSave, profile, s, "m_eMode", m_eMode, STICK_DIGITAL);
  // The read defaults from here on repeat the member initialisers in records.h; change both
  // together, or a first start and a never-loaded record will differ.
  SerializeInt(bSave, profile, s, "m_ptAAbs_TopLeftX", m_ptAAbs_TopLeftX, -900);
  SerializeInt(bSave, profile, s, "m_ptAAbs_TopLeftY", m_ptAAbs_TopLeftY, -900);
  SerializeInt(bSave, profile, s, "m_iDRel_Speed", m_iDRel_Speed, 825);
  SerializeInt(bSave, profile, s, "m_iDRel_SpeedS", m_iDRel_SpeedS, 100);
  SerializeInt(bSave, profile, s, "m_iDRel_SpeedT", m_iDRel_SpeedT, 3000);
  SerializeInt(bSave, profile, s, "m_iDRel_ButtonS", m_iDRel_ButtonS, 6);
  SerializeInt(bSave, profile, s, "m_iDRel_ButtonT", m_iDRel_ButtonT, 7);
  SerializeInt(bSave, profile, s, "m_iARel_StillRegion", m_iARel_StillRegion, 195);
  SerializeInt(bSave, profile, s, "m_iARel_Speed", m_iARel_Speed, 1000);
  SerializeInt(bSave, profile, s, "m_iARel_SpeedS", m_iARel_SpeedS, 100);
  SerializeInt(bSave, profile, s, "m_iARel_SpeedT", m_iARel_SpeedT, 5000);
  SerializeInt(bSave, profile, s, "m_iARel_ButtonS", m_iARel_ButtonS, 6);
  SerializeInt(bSave, profile, s, "m_iARel_ButtonT", m_iARel_ButtonT, 7);
}

}  // namespace quillaro
