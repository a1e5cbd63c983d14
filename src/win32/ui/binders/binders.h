// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// One binder per control kind (see control_binder.h); the table in binder_table.cpp
// chooses among them.
#pragma once

#include "win32/ui/binders/control_binder.h"

namespace quillaro {

// Left-aligned or centred text; shows what the model sets, raises nothing.
class StaticBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  void Created(HWND control, const BinderContext& context) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// The application icon, at the icon's own size; never addressed.
class IconBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  void Created(HWND control, const BinderContext& context) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// A frame with its caption on it.
class GroupBoxBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  void Created(HWND control, const BinderContext& context) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// A push button, or the default one (Enter): kClick.
class PushButtonBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  void Created(HWND control, const BinderContext& context) const override;
  std::optional<Event> Command(HWND control, int id, int code) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// What a check box and a radio share: kClick with the state after the click, the check
// state the model sets, and a focus rectangle that keeps clear of the text's last glyph.
class CheckableBinder : public ControlBinder {
 public:
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  void Created(HWND control, const BinderContext& context) const override;
  std::optional<Event> Command(HWND control, int id, int code) const override;
  Notified Notify(const NMHDR& header) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

class CheckBoxBinder final : public CheckableBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
};

// A radio button. The template builder groups a template's radios from its first to its
// last; the models set every radio's state after every click.
class RadioBinder final : public CheckableBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
};

// A single-line edit box: kEditChange with its text, kFocus as it gains and loses the
// focus.
class EditBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  void Created(HWND control, const BinderContext& context) const override;
  std::optional<Event> Command(HWND control, int id, int code) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// The read-only box that shows a captured key: kFocus as it gains and loses the focus
// (the model captures keys meanwhile), and the look the model gives it, which is kept in
// the control's user data (GWLP_USERDATA) for its WM_CTLCOLORSTATIC.
class KeyBoxBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  void Created(HWND control, const BinderContext& context) const override;
  std::optional<Event> Command(HWND control, int id, int code) const override;
  HBRUSH Colour(HWND control, HDC dc) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// A drop-down list: kSelChange with the chosen row; its items and selection as the model
// sets them, in a font that fits the widest item.
class ComboBoxBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  void Created(HWND control, const BinderContext& context) const override;
  std::optional<Event> Command(HWND control, int id, int code) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// A list box: kSelChange with the selected row; its items in the model's order.
class ListBoxBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  TextRoom Room(HWND control, HDC dc, const std::wstring& text) const override;
  std::optional<Event> Command(HWND control, int id, int code) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

// A horizontal trackbar: kSliderMoved for every move but the end of a mouse drag, whose
// release comes as kSliderReleased; its range and position as the model sets them.
class SliderBinder final : public ControlBinder {
 public:
  ControlClass Class(const ControlTemplate& control) const override;
  std::optional<Event> Scroll(HWND control, int id, int request) const override;
  Notified Notify(const NMHDR& header) const override;
  void Apply(HWND control, const ControlChange& change,
             const BinderContext& context) const override;
};

}  // namespace quillaro
