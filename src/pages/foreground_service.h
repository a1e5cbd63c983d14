// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the settings need of the program's following of the window in front: whether it
// can work here, picking a window for a rule, and being told of changed rules. The program
// shell provides it; the settings work without one (the feature then cannot work).
#pragma once

#include <functional>
#include <string>

#include "settings/focus_rules.h"

namespace quillaro {

class ForegroundService {
 public:
  virtual ~ForegroundService() = default;
  // Empty when the window in front can be followed here; otherwise the one line that says
  // why not (the rules are then kept, and idle).
  virtual std::string Unavailable() const = 0;
  // `picked` once, with the next window put in front other than the program's own; a later
  // call replaces it. It is called from the event loop, outside any model's event.
  virtual void PickNextWindow(std::function<void(const ForegroundWindow&)> picked) = 0;
  virtual void CancelPick() = 0;
  // The rules or the on/off state changed; they are saved already.
  virtual void RulesChanged(const FocusRules& rules) = 0;
};

}  // namespace quillaro
