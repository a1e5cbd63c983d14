// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/records.h"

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

// Saves or loads every field of `record` in its table's order.
template <class Record>
void SerializeFields(bool bSave, ProfileFile& profile, std::string_view section, Record& record) {
  for (const RecordField<Record>& field : FieldsOf<Record>()) {
    if (bSave) {
      profile.WriteProfileInt(section, field.key, field.get(record));
    } else {
      field.set(record, profile.GetProfileInt(section, field.key, field.readDefault));
    }
  }
}

}  // namespace

void CPadButton::Serialize(bool bSave, int index, ProfileFile& profile) {
  SerializeFields(bSave, profile, "PadButton" + std::to_string(index), *this);
  if (!bSave) SetRFSpeed(m_iRFSpeed);
}

void CStickOption::Serialize(bool bSave, ProfileFile& profile) {
  if (bSave) {
    profile.WriteProfileInt(kStickVersionSection, kSaveVersionKey, 1);
  } else {
    (void)profile.GetProfileInt(kStickVersionSection, kSaveVersionKey, 1);
  }
  SerializeFields(bSave, profile, kStickSection, *this);
}

}  // namespace quillaro
