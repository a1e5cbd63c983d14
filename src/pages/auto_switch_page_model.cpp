// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/auto_switch_page_model.h"

#include "pages/focus_rule_model.h"
#include "pages/foreground_service.h"
#include "pages/text.h"
#include "settings/favourites.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {

AutoSwitchPageModel::AutoSwitchPageModel(PageContext& context)
    : PageModel(kAutoSwitchPageTemplate), context_(context) {}

std::string AutoSwitchPageModel::RuleRowText(const FocusRule& rule, bool favouriteExists) {
  return Concat({rule.program, " ｜ ", rule.title.empty() ? std::string_view("＊") : rule.title,
                 " → ", rule.favourite, favouriteExists ? "" : "（見つかりません）"});
}

void AutoSwitchPageModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kSetActive:
      Refresh();
      break;
    case EventKind::kClick:
      switch (event.id) {
        case kEnable:
          rules_.enabled = event.value != 0;
          Save();
          break;
        case kAdd:
          OnAdd();
          break;
        case kEdit:
          OnEdit();
          break;
        case kDelete:
          OnDelete();
          break;
        case kUp:
          OnMove(-1);
          break;
        case kDown:
          OnMove(1);
          break;
        default:
          break;
      }
      break;
    case EventKind::kSelChange:
      if (event.id == kRules) UpdateButtons();
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void AutoSwitchPageModel::Refresh() {
  rules_ = context_.storage.LoadFocusRules();
  Check(kEnable, rules_.enabled);
  const std::string unavailable = context_.foreground != nullptr
                                      ? context_.foreground->Unavailable()
                                      : std::string(kForegroundUnavailableText);
  SetText(kUnavailable, unavailable);
  Show(kUnavailable, !unavailable.empty());
  ShowRules(Selected());
}

void AutoSwitchPageModel::ShowRules(int select) {
  std::vector<std::string> rows;
  rows.reserve(rules_.rules.size());
  Favourites favourites(context_.storage);
  for (const FocusRule& rule : rules_.rules) {
    rows.push_back(RuleRowText(rule, favourites.IsTaken(rule.favourite)));
  }
  SetItems(kRules, std::move(rows));
  Select(kRules, select);
  UpdateButtons();
}

void AutoSwitchPageModel::UpdateButtons() {
  const int row = Selected();
  const int count = static_cast<int>(rules_.rules.size());
  Enable(kEdit, row >= 0);
  Enable(kDelete, row >= 0);
  Enable(kUp, row > 0);
  Enable(kDown, row >= 0 && row + 1 < count);
}

void AutoSwitchPageModel::Save() {
  context_.storage.SaveFocusRules(rules_);
  if (context_.foreground != nullptr) context_.foreground->RulesChanged(rules_);
}

void AutoSwitchPageModel::OnAdd() {
  FocusRuleModel dialog(context_, FocusRule{"", "", context_.settings.Favourite()});
  if (Host().RunModal(dialog) != IDOK) return;
  rules_.rules.push_back(dialog.m_rule);
  Save();
  ShowRules(static_cast<int>(rules_.rules.size()) - 1);
}

void AutoSwitchPageModel::OnEdit() {
  const int row = Selected();
  if (row < 0) return;
  FocusRuleModel dialog(context_, rules_.rules[static_cast<std::size_t>(row)]);
  if (Host().RunModal(dialog) != IDOK) return;
  rules_.rules[static_cast<std::size_t>(row)] = dialog.m_rule;
  Save();
  ShowRules(row);
}

void AutoSwitchPageModel::OnDelete() {
  const int row = Selected();
  if (row < 0) return;
  const FocusRule& rule = rules_.rules[static_cast<std::size_t>(row)];
  const int answer = Host().Message(
      MessageRequest{Concat({"規則「", RuleRowText(rule, true), "」を削除してよろしいですか？"}),
                     "削除確認", MessageIcon::kQuestion, MessageButtons::kOkCancel});
  if (answer != IDOK) return;
  rules_.rules.erase(rules_.rules.begin() + row);
  Save();
  const int count = static_cast<int>(rules_.rules.size());
  ShowRules(row < count ? row : count - 1);
}

void AutoSwitchPageModel::OnMove(int delta) {
  const int row = Selected();
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= static_cast<int>(rules_.rules.size())) return;
  std::swap(rules_.rules[static_cast<std::size_t>(row)],
            rules_.rules[static_cast<std::size_t>(to)]);
  Save();
  ShowRules(to);
}

}  // namespace quillaro
