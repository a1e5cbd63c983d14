// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The shared dialog templates (pages/dialog_templates.h) as the in-memory DLGTEMPLATEEX
// the dialog manager builds windows from: the template's own geometry in dialog units,
// which are native here, its font, and each control's window class and styles from its
// binder.
#pragma once

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/dialog_templates.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win32/ui/binders/control_binder.h"

namespace quillaro {

// The window class and styles of a control: its binder's, with the styles of its flags.
ControlClass ControlClassOf(const ControlTemplate& control);

// A DLGTEMPLATEEX for `tmpl`; `Get()` stays valid as long as the object.
class DialogTemplateBlob {
 public:
  explicit DialogTemplateBlob(const DialogTemplate& tmpl);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  std::size_t Size() const { return words_.size() * sizeof(std::uint32_t); }

 private:
  std::vector<std::uint32_t> words_;  // DWORD-aligned storage
};

}  // namespace quillaro
