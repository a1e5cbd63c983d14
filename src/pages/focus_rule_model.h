// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The dialog of one rule: its program, the part of the title it needs and the favourite
// it makes current, chosen from the favourites that exist (a rule's favourite that does
// not exist is offered too, marked missing, so that opening and closing the dialog keeps
// it). "ウィンドウから取得" fills program and title from the next window the user puts in
// front other than the program's own; the dialog looks for it every kPickPollMs while it
// waits, and only then.
//
// OK refuses an empty program and a missing favourite choice, each with a message box
// owned by the dialog, which stays open; an accepted rule ends the dialog with IDOK and
// stays in m_rule.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/page_model.h"
#include "settings/focus_rules.h"

namespace quillaro {

class FocusRuleModel : public PageModel, public FocusRuleIds {
 public:
  static constexpr int kPickTimer = 1;
  static constexpr int kPickPollMs = 100;

  FocusRuleModel(PageContext& context, FocusRule rule);
  ~FocusRuleModel() override;

  FocusRule m_rule;  // in: the rule to edit; out: the accepted rule

 protected:
  void OnEvent(const Event& event) override;

 private:
  void OnInit();
  void OnPick();
  void OnPickTimer();
  void StopPicking();
  void OnOK();

  PageContext context_;
  std::vector<std::string> favourites_;  // the names behind the drop-down list's items
  // Filled by the following's callback, which may come after the dialog has gone.
  std::shared_ptr<std::optional<ForegroundWindow>> picked_;
  bool picking_ = false;
};

}  // namespace quillaro
