// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The assignment page of the per-button sheet: what the button does (mouse button, key,
// window function or nothing) and its detail. Every change goes straight into the working
// copy it was given.
//
// The key box (1040) takes keys while it has the focus: the host captures every keystroke
// meant for it (CaptureKeys) and hands over its virtual-key code and keystroke parameter;
// presses and releases alike overwrite the record's key, Esc, Tab, Enter and Alt
// combinations included.
#pragma once

#include "pages/page_model.h"
#include "settings/records.h"

namespace quillaro {

inline constexpr const char* kRedoWarningText = "やり直し機能は正しく動作しないソフトもあります";

class AssignPageModel : public PageModel, public AssignPageIds {
 public:
  // The key box's text colour while it takes keys: a middle grey, on the window background.
  static constexpr Rgb kKeyTextColour{128, 128, 128};

  explicit AssignPageModel(CPadButton* button);

  // The key code of the previous captured keystroke of the run; -1 before the first.
  static int s_nLastHookVKey;

  bool Capturing() const { return capturing_; }

 protected:
  void OnEvent(const Event& event) override;

 private:
  // Shows the working copy; runs after every change. At most one detail control is
  // enabled, the option list only together with the function list, and the option list
  // offers scroll amounts only for the two scroll functions.
  void UpdateControls();
  void OnKeyCaptured(std::int32_t vkey, std::int32_t lparam);

  CPadButton* m_pButton;
  bool capturing_ = false;  // the key box has the focus and its keys are captured
};

}  // namespace quillaro
