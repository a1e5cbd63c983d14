// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The binder of each kind of template control. A new kind is a binder unit of its own and
// one row here.
#include <array>

#include "ui/binders/control_binder.h"

namespace quillaro {

const ControlBinder& StaticBinder();
const ControlBinder& StaticCentreBinder();
const ControlBinder& GroupBoxBinder();
const ControlBinder& PushButtonBinder();
const ControlBinder& DefPushButtonBinder();
const ControlBinder& RadioBinder();
const ControlBinder& CheckBoxBinder();
const ControlBinder& EditBinder();
const ControlBinder& KeyBoxBinder();
const ControlBinder& ComboBoxBinder();
const ControlBinder& ListBoxBinder();
const ControlBinder& SliderBinder();
const ControlBinder& IconBinder();

namespace {

struct Row {
  ControlKind kind;
  unsigned flags;  // all of them set in the template
  const ControlBinder& (*binder)();
};

// The first row of the control's kind whose flags it has.
constexpr std::array kRows{
    Row{ControlKind::kStatic, kFlagNone, StaticBinder},
    Row{ControlKind::kStaticCentre, kFlagNone, StaticCentreBinder},
    Row{ControlKind::kGroupBox, kFlagNone, GroupBoxBinder},
    Row{ControlKind::kPushButton, kFlagNone, PushButtonBinder},
    Row{ControlKind::kDefPushButton, kFlagNone, DefPushButtonBinder},
    Row{ControlKind::kRadio, kFlagNone, RadioBinder},
    Row{ControlKind::kCheckBox, kFlagNone, CheckBoxBinder},
    // A read-only edit box shows a key pressed in it.
    Row{ControlKind::kEdit, kFlagReadOnly, KeyBoxBinder},
    Row{ControlKind::kEdit, kFlagNone, EditBinder},
    Row{ControlKind::kComboList, kFlagNone, ComboBoxBinder},
    Row{ControlKind::kListBox, kFlagNone, ListBoxBinder},
    Row{ControlKind::kSlider, kFlagNone, SliderBinder},
    Row{ControlKind::kIcon, kFlagNone, IconBinder},
};

}  // namespace

const ControlBinder& BinderFor(ControlKind kind, unsigned flags) {
  for (const Row& row : kRows) {
    if (row.kind == kind && (flags & row.flags) == row.flags) return row.binder();
  }
  // Every kind has a row without flags.
  return StaticBinder();
}

const ControlBinder& BinderFor(const ControlTemplate& control) {
  return BinderFor(control.kind, control.flags);
}

}  // namespace quillaro
