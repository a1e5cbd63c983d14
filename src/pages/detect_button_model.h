// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button detection dialog: waits for a controller button and reports its number.
//
// From its window's creation to its destruction it holds the engine's suspend counter, so
// the pressed button produces no output, and it tests the controller state on a 20 ms
// timer. It ends with IDOK and m_iButton set, or IDCANCEL (Cancel, Esc, the close box).
// While no controller is attached, one more line says so, so that nobody waits for a
// press that cannot come; it goes at the first test after one is attached.
#pragma once

#include <optional>
#include <string>

#include "engine/engine.h"
#include "pages/page_model.h"

namespace quillaro {

inline constexpr int kVkEscape = 0x1B;

class DetectButtonModel : public PageModel, public DetectButtonIds {
 public:
  static constexpr int kTimerId = 1;
  static constexpr int kTimerPeriodMs = 20;
  static constexpr int kWatchedButtons = 32;

  explicit DetectButtonModel(PageContext& context);

  std::string m_strExtraMessage;  // optional extra line, set before the dialog runs
  int m_iButton = -1;             // the detected button 0..31; -1 while none was detected

  bool SuspendHeld() const { return hold_.has_value(); }

 protected:
  void OnEvent(const Event& event) override;

 private:
  // One timer event: the highest pressed button of 0..31 ends the dialog with IDOK, unless
  // Esc is down in the same event, which ends it with IDCANCEL (m_iButton stays set).
  void OnTimer();
  void ShowControllerPresence();

  Engine& engine_;
  std::optional<SuspendHold> hold_;
};

}  // namespace quillaro
