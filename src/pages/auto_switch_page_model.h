// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The page of the favourites that follow the window in front: the feature's on/off check,
// the line that tells why it cannot work here (where it cannot), and the rules in the
// user's order, with add, edit, delete and move up and down. Every change is saved at once
// and told to the program's following (PageContext::foreground).
//
// A rule whose favourite does not exist (deleted, or its file gone) stays, marked
// missing; it does nothing until a favourite of its name exists again.
#pragma once

#include <string>

#include "pages/page_model.h"
#include "settings/focus_rules.h"

namespace quillaro {

// The lines that tell why the window in front cannot be followed: no way of the program's
// to learn it, a window manager that does not announce it, a Wayland session.
inline constexpr const char* kForegroundUnavailableText =
    "この環境では前面のウィンドウがわからず、働きません";
inline constexpr const char* kNoActiveWindowText =
    "ウィンドウマネージャーが前面を知らせず、働きません";
inline constexpr const char* kWaylandForegroundText =
    "Waylandでは前面のウィンドウがわからず、働きません";

class AutoSwitchPageModel : public PageModel, public AutoSwitchPageIds {
 public:
  explicit AutoSwitchPageModel(PageContext& context);

  // A rule's row: program, title part ("＊" for any title) and favourite, marked when the
  // favourite does not exist.
  static std::string RuleRowText(const FocusRule& rule, bool favouriteExists);
  const FocusRules& Rules() const { return rules_; }

 protected:
  void OnEvent(const Event& event) override;

 private:
  void Refresh();
  // The rows, `select` selected (-1: none), and the buttons that need a selection.
  void ShowRules(int select);
  void UpdateButtons();
  void Save();
  int Selected() const { return View(kRules).selection; }

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnMove(int delta);

  PageContext context_;
  FocusRules rules_;
};

}  // namespace quillaro
