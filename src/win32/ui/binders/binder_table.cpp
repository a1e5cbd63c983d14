// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Which binder serves which control: a new kind of control is one binder and one row here.
#include <cstdlib>
#include <type_traits>

#include "win32/ui/binders/binders.h"

namespace quillaro {
namespace {

const StaticBinder kStaticBinder;
const IconBinder kIconBinder;
const GroupBoxBinder kGroupBoxBinder;
const PushButtonBinder kPushButtonBinder;
const CheckBoxBinder kCheckBoxBinder;
const RadioBinder kRadioBinder;
const EditBinder kEditBinder;
const KeyBoxBinder kKeyBoxBinder;
const ComboBoxBinder kComboBoxBinder;
const ListBoxBinder kListBoxBinder;
const SliderBinder kSliderBinder;

struct BinderRow {
  ControlKind kind;
  unsigned flags;  // template flags a control needs for this row; none: every control
  const ControlBinder* binder;
};

// A more particular row comes before the kind's plain one.
constexpr BinderRow kBinders[] = {
    {ControlKind::kStatic, kFlagNone, &kStaticBinder},
    {ControlKind::kStaticCentre, kFlagNone, &kStaticBinder},
    {ControlKind::kGroupBox, kFlagNone, &kGroupBoxBinder},
    {ControlKind::kPushButton, kFlagNone, &kPushButtonBinder},
    {ControlKind::kDefPushButton, kFlagNone, &kPushButtonBinder},
    {ControlKind::kRadio, kFlagNone, &kRadioBinder},
    {ControlKind::kCheckBox, kFlagNone, &kCheckBoxBinder},
    {ControlKind::kEdit, kFlagReadOnly, &kKeyBoxBinder},
    {ControlKind::kEdit, kFlagNone, &kEditBinder},
    {ControlKind::kComboList, kFlagNone, &kComboBoxBinder},
    {ControlKind::kListBox, kFlagNone, &kListBoxBinder},
    {ControlKind::kSlider, kFlagNone, &kSliderBinder},
    {ControlKind::kIcon, kFlagNone, &kIconBinder},
};

// Every kind, from the first to the last of the enumeration, has a plain row.
constexpr bool EveryKindHasARow() {
  using Number = std::underlying_type_t<ControlKind>;
  for (Number kind = 0; kind <= static_cast<Number>(ControlKind::kIcon); ++kind) {
    bool found = false;
    for (const BinderRow& row : kBinders) {
      found = found || (row.kind == static_cast<ControlKind>(kind) && row.flags == kFlagNone);
    }
    if (!found) return false;
  }
  return true;
}
static_assert(EveryKindHasARow(), "a control kind without a binder");

const ControlBinder& Find(ControlKind kind, unsigned flags) {
  for (const BinderRow& row : kBinders) {
    if (row.kind == kind && (flags & row.flags) == row.flags) return *row.binder;
  }
  std::abort();  // unreachable: every kind has a plain row
}

}  // namespace

const ControlBinder& BinderFor(const ControlTemplate& control) {
  return Find(control.kind, control.flags);
}

const ControlBinder& BinderFor(ControlKind kind) {
  return Find(kind, kFlagNone);
}

}  // namespace quillaro
