// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The two settings records, their enumerations, and the table of each record's stored
// fields (kPadButtonFields, kStickOptionFields), which is the one place where a field's
// key, defaults, range, slider and range labels are written. A new stored field is its
// member in the record and its line in the table; a dialog that shows it adds its control
// to the dialog's template and binds it by member (FieldOf), and takes the rest from the
// line.
//
// Enumerations have a fixed 32-bit underlying type: a hand-edited file may hold any
// integer, and such a value must survive a load/save round trip unchanged. Code that
// acts on a value outside the named range does nothing with it.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>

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
constexpr float RFIntervalFromSpeed(std::int32_t speed) {
  if (speed == 0) return std::numeric_limits<float>::max();
  return static_cast<float>(1000.0 / static_cast<double>(speed));
}

// The values the user interface lets a field take. A load keeps whatever the file holds.
struct ValueRange {
  std::int32_t lowest;
  std::int32_t highest;
};
inline constexpr ValueRange kAnyValue{std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()};

// The slider that sets a field: positions `first` to `last` stand for the field's range in
// equal steps, `lowestText` and `highestText` label its two ends.
struct FieldSlider {
  int first;
  int last;
  const char* lowestText;  // UTF-8
  const char* highestText;
};

// One stored field of a record, declared once: its key in the settings files (the
// field's own name), the value a default-constructed record holds, the value a load gives
// when the file lacks the key, its range and, when a slider sets it, that slider. The
// records' construction, loading and saving, the sliders' ranges and mappings, the
// dialogs' bindings and their range labels all read these. Every field is stored as a
// decimal integer; a bool as 0 or 1, read as true when nonzero.
template <class Record>
struct RecordField {
  const char* key;
  std::int32_t (*get)(const Record&);
  void (*set)(Record&, std::int32_t);
  std::int32_t initial;
  std::int32_t readDefault;
  ValueRange range = kAnyValue;
  std::optional<FieldSlider> slider = std::nullopt;
};

// The accessors of one member for its RecordField.
template <auto Member>
struct FieldAccess;
template <class Record, class T, T Record::*Member>
struct FieldAccess<Member> {
  using RecordType = Record;
  static constexpr std::int32_t Get(const Record& record) {
    if constexpr (std::is_same_v<T, bool>) {
      return record.*Member ? 1 : 0;
    } else {
      return static_cast<std::int32_t>(record.*Member);
    }
  }
  static constexpr void Set(Record& record, std::int32_t value) {
    if constexpr (std::is_same_v<T, bool>) {
      record.*Member = value != 0;
    } else {
      record.*Member = static_cast<T>(value);
    }
  }
};

// A field whose construction default differs from its read default.
template <auto Member>
constexpr RecordField<typename FieldAccess<Member>::RecordType> Field(
    const char* key, std::int32_t initial, std::int32_t readDefault, ValueRange range,
    std::optional<FieldSlider> slider = std::nullopt) {
  return {key,   &FieldAccess<Member>::Get, &FieldAccess<Member>::Set, initial, readDefault, range,
          slider};
}
// A field that reads as missing with the value a new record holds.
template <auto Member>
constexpr RecordField<typename FieldAccess<Member>::RecordType> Field(
    const char* key, std::int32_t initial, ValueRange range,
    std::optional<FieldSlider> slider = std::nullopt) {
  return Field<Member>(key, initial, initial, range, slider);
}

// What one controller button does. Copied whole by plain assignment. Default construction
// gives every stored field its initial value from kPadButtonFields (the braces below only
// keep a member that has no line there from being left unset).
struct CPadButton {
  EButtonType m_eButtonType{};
  EMouseButton m_eMouseButton{};
  std::int32_t m_nKeyboardVKey{};    // virtual-key code; 0 means no key
  std::int32_t m_nKeyboardLParam{};  // keystroke parameter captured with the key
  EFunctionButton m_eFunctionButton{};
  EScrollSetting m_eScrollSetting{};
  bool m_bRF{};
  std::int32_t m_iRFWaitTime{};  // ms from the press to the start of rapid fire
  float m_fRFInterval{};         // derived from m_iRFSpeed, never stored
  bool m_bReverse{};
  std::int32_t m_iRFSpeed{};  // repeats per second

  constexpr CPadButton();

  // Sets m_iRFSpeed and recomputes m_fRFInterval in the same step (the invariant).
  void SetRFSpeed(std::int32_t speed) {
    m_iRFSpeed = speed;
    m_fRFInterval = RFIntervalFromSpeed(speed);
  }

  // Saves (bSave true) or loads this record as section "PadButton<index>".
  void Serialize(bool bSave, int index, ProfileFile& profile);

  friend bool operator==(const CPadButton&, const CPadButton&) = default;
};

// The stored fields of CPadButton in the order of the file. A new record's function is
// FUNC_CUT, a missing key's FUNC_SCROLL_DOWN.
inline constexpr RecordField<CPadButton> kPadButtonFields[] = {
    Field<&CPadButton::m_eButtonType>("m_eButtonType", BUTTON_NONE, {0, 3}),
    Field<&CPadButton::m_eMouseButton>("m_eMouseButton", MOUSE_LEFT, {0, 3}),
    Field<&CPadButton::m_eScrollSetting>("m_eScrollSetting", SCROLL_6_LINES, {0, 3}),
    Field<&CPadButton::m_eFunctionButton>("m_eFunctionButton", FUNC_CUT, FUNC_SCROLL_DOWN, {0, 11}),
    Field<&CPadButton::m_nKeyboardVKey>("m_nKeyboardVKey", 0, kAnyValue),
    Field<&CPadButton::m_nKeyboardLParam>("m_nKeyboardLParam", 0, kAnyValue),
    Field<&CPadButton::m_bRF>("m_bRF", 0, {0, 1}),
    Field<&CPadButton::m_bReverse>("m_bReverse", 0, {0, 1}),
    Field<&CPadButton::m_iRFSpeed>("m_iRFSpeed", 1, {1, 10}, FieldSlider{1, 10, "1", "10回/秒"}),
    Field<&CPadButton::m_iRFWaitTime>("m_iRFWaitTime", 0, {0, 2000},
                                      FieldSlider{0, 20, "0", "2秒"}),
};

// How the stick drives the cursor. Default construction gives every field its value from
// kStickOptionFields, which are the read defaults, so a record that was never loaded
// behaves like a first start.
struct CStickOption {
  EStickMode m_eMode{};
  std::int32_t m_iDRel_Speed{};
  std::int32_t m_iDRel_SpeedS{};
  std::int32_t m_iDRel_SpeedT{};
  std::int32_t m_iDRel_ButtonS{};
  std::int32_t m_iDRel_ButtonT{};
  std::int32_t m_iARel_StillRegion{};
  std::int32_t m_iARel_Speed{};
  std::int32_t m_iARel_SpeedS{};
  std::int32_t m_iARel_SpeedT{};
  std::int32_t m_iARel_ButtonS{};
  std::int32_t m_iARel_ButtonT{};
  std::int32_t m_ptAAbs_TopLeftX{};
  std::int32_t m_ptAAbs_TopLeftY{};

  constexpr CStickOption();

  // Saves (bSave true) or loads the sections "CStickOption" and "CStickOption/Stick".
  void Serialize(bool bSave, ProfileFile& profile);

  friend bool operator==(const CStickOption&, const CStickOption&) = default;
};

// A speed dialog's slider: 21 positions.
constexpr FieldSlider StickSlider(const char* lowestText, const char* highestText) {
  return {1, 21, lowestText, highestText};
}
inline constexpr ValueRange kStickButton{-1, kPadButtonCount - 1};  // -1: no button
inline constexpr ValueRange kStickAxis{-1000, 1000};

// The fields of CStickOption in the order of the file. The speeds are in dots per second,
// the dead zone in axis units.
inline constexpr RecordField<CStickOption> kStickOptionFields[] = {
    Field<&CStickOption::m_eMode>("m_eMode", STICK_DIGITAL, {0, 3}),
    Field<&CStickOption::m_ptAAbs_TopLeftX>("m_ptAAbs_TopLeftX", -900, kStickAxis),
    Field<&CStickOption::m_ptAAbs_TopLeftY>("m_ptAAbs_TopLeftY", -900, kStickAxis),
    Field<&CStickOption::m_iDRel_Speed>("m_iDRel_Speed", 825, {200, 2000},
                                        StickSlider("200", "2000ドット/秒")),
    Field<&CStickOption::m_iDRel_SpeedS>("m_iDRel_SpeedS", 100, {50, 200},
                                         StickSlider("50", "200ドット/秒")),
    Field<&CStickOption::m_iDRel_SpeedT>("m_iDRel_SpeedT", 3000, {2000, 5000},
                                         StickSlider("2000", "5000ドット/秒")),
    Field<&CStickOption::m_iDRel_ButtonS>("m_iDRel_ButtonS", 6, kStickButton),
    Field<&CStickOption::m_iDRel_ButtonT>("m_iDRel_ButtonT", 7, kStickButton),
    Field<&CStickOption::m_iARel_StillRegion>("m_iARel_StillRegion", 195, {0, 300},
                                              StickSlider("0", "300")),
    Field<&CStickOption::m_iARel_Speed>("m_iARel_Speed", 1000, {500, 3000},
                                        StickSlider("500", "3000ドット/秒")),
    Field<&CStickOption::m_iARel_SpeedS>("m_iARel_SpeedS", 100, {50, 500},
                                         StickSlider("50", "500")),
    Field<&CStickOption::m_iARel_SpeedT>("m_iARel_SpeedT", 5000, {3000, 6000},
                                         StickSlider("3000", "6000")),
    Field<&CStickOption::m_iARel_ButtonS>("m_iARel_ButtonS", 6, kStickButton),
    Field<&CStickOption::m_iARel_ButtonT>("m_iARel_ButtonT", 7, kStickButton),
};
// Every field is stored: a member without its line would be neither set nor saved.
static_assert(sizeof(CStickOption) == std::size(kStickOptionFields) * sizeof(std::int32_t));

template <class Record>
constexpr std::span<const RecordField<Record>> FieldsOf() {
  if constexpr (std::is_same_v<Record, CPadButton>) {
    return kPadButtonFields;
  } else {
    return kStickOptionFields;
  }
}

// The descriptor of a member, found while compiling: a member without one does not compile.
template <auto Member>
consteval const RecordField<typename FieldAccess<Member>::RecordType>& FieldOf() {
  using Record = typename FieldAccess<Member>::RecordType;
  for (const RecordField<Record>& field : FieldsOf<Record>()) {
    if (field.get == &FieldAccess<Member>::Get) return field;
  }
  throw "the member has no RecordField";
}

constexpr CPadButton::CPadButton() {
  for (const RecordField<CPadButton>& field : kPadButtonFields) field.set(*this, field.initial);
  m_fRFInterval = RFIntervalFromSpeed(m_iRFSpeed);
}

constexpr CStickOption::CStickOption() {
  for (const RecordField<CStickOption>& field : kStickOptionFields) field.set(*this, field.initial);
}

using PadButtonArray = std::array<CPadButton, kPadButtonCount>;

}  // namespace quillaro
