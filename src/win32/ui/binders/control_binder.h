// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The host's part for one kind of control: how a control of the kind is built, which of
// its notifications become which events for its model, how much room it gives its text,
// and how the model's changes reach it. The host keeps no knowledge of kinds: it asks the
// binder of each control, which the table in binder_table.cpp chooses from the control's
// template.
//
// Binders hold no state and serve every window at once; what a control must remember
// between changes is kept with the control itself.
#pragma once

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/page_model.h"

#include <windows.h>

#include <optional>
#include <string>

#include "win32/ui/control_fonts.h"

namespace quillaro {

// The window class and styles of a control, as the template builder gives them.
struct ControlClass {
  const wchar_t* className;  // a registered class name
  WORD atom;                 // the predefined class's atom in a template; 0: by name
  DWORD style;               // WS_CHILD | WS_VISIBLE and the kind's own styles
  DWORD exStyle;
};

// What a binder works with besides its control: the window's dialog font and the fitter
// that gives a text the narrower form of that font it fits in.
struct BinderContext {
  ControlTexts& texts;
  HFONT font;
};

// A binder's answer to a WM_NOTIFY of its control.
struct Notified {
  bool handled = false;  // the notification is taken and `result` is the dialog's answer
  LRESULT result = 0;
  std::optional<Event> event;  // for the model
};

class ControlBinder {
 public:
  virtual ~ControlBinder() = default;

  // The window class of `control` and the styles of its kind; the styles every kind shares
  // (visible, disabled, tab stop) are the builder's.
  virtual ControlClass Class(const ControlTemplate& control) const = 0;
  // The room `text` needs and has in `control`, measured in the font selected into `dc`.
  // A kind without text needs none.
  virtual TextRoom Room(HWND control, HDC dc, const std::wstring& text) const;
  // The control exists, with its template's text, in the window's dialog font.
  virtual void Created(HWND control, const BinderContext& context) const;
  // The event a WM_COMMAND notification `code` of `control` stands for, if any.
  virtual std::optional<Event> Command(HWND control, int id, int code) const;
  // The event a WM_HSCROLL `request` of `control` stands for, if any.
  virtual std::optional<Event> Scroll(HWND control, int id, int request) const;
  virtual Notified Notify(const NMHDR& header) const;
  // WM_CTLCOLOR* of `control`: the brush to paint it with, `dc`'s colours set; null for
  // the dialog's default.
  virtual HBRUSH Colour(HWND control, HDC dc) const;
  // The fields of `change` that this kind shows, in the order ControlChange gives them;
  // `enabled` and `visible` are the host's, the same for every kind.
  virtual void Apply(HWND control, const ControlChange& change,
                     const BinderContext& context) const = 0;
};

// The binder of a template's control: the table's first row for its kind whose flags the
// control has.
const ControlBinder& BinderFor(const ControlTemplate& control);
// The binder of a control of `kind` without flags.
const ControlBinder& BinderFor(ControlKind kind);

// The window text set and fitted to the control (a text too long for every form shows
// whole in a tooltip), for the kinds that show a text.
void ApplyText(HWND control, ControlKind kind, const ControlChange& change,
               const BinderContext& context);

}  // namespace quillaro
