// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "shell/foreground_follow.h"

#include <utility>

#include "pages/list_order.h"

namespace quillaro {

ForegroundFollow::ForegroundFollow(FocusRules rules, std::string current, Exists exists)
    : rules_(std::move(rules)),
      current_(current),
      byHand_(std::move(current)),
      exists_(std::move(exists)) {}

void ForegroundFollow::SetRules(FocusRules rules) {
  rules_ = std::move(rules);
  lastWindow_.reset();
  if (!rules_.enabled && byRule_) {
    byHand_ = current_;
    byRule_ = false;
  }
}

void ForegroundFollow::ChosenByHand(const std::string& favourite) {
  current_ = favourite;
  byHand_ = favourite;
  byRule_ = false;
}

void ForegroundFollow::FavouriteRenamed(const std::string& oldName, const std::string& newName) {
  if (current_ == oldName) current_ = newName;
  if (byHand_ == oldName) byHand_ = newName;
  RenameFavouriteInRules(rules_, oldName, newName);
}

void ForegroundFollow::PickNext(std::function<void(const ForegroundWindow&)> picked) {
  pick_ = std::move(picked);
}

bool ForegroundFollow::Matches(const FocusRule& rule, const ForegroundWindow& window) {
  if (rule.program.empty()) return false;
  const std::u16string program = FoldedKey(rule.program);
  bool named = false;
  for (const std::string& name : window.programs) {
    if (FoldedKey(name) == program) {
      named = true;
      break;
    }
  }
  if (!named) return false;
  return rule.title.empty() ||
         FoldedKey(window.title).find(FoldedKey(rule.title)) != std::u16string::npos;
}

std::optional<std::size_t> ForegroundFollow::FirstMatch(const ForegroundWindow& window) const {
  for (std::size_t i = 0; i < rules_.rules.size(); ++i) {
    const FocusRule& rule = rules_.rules[i];
    if (Matches(rule, window) && exists_(rule.favourite)) return i;
  }
  return std::nullopt;
}

std::optional<ForegroundFollow::Choice> ForegroundFollow::Foreground(const ForegroundWindow& window,
                                                                     const std::string& current) {
  if (window.own) return std::nullopt;
  if (pick_) {
    // Taken out first: the callback may ask for the next pick.
    auto picked = std::exchange(pick_, nullptr);
    picked(window);
  }
  if (current != current_) ChosenByHand(current);  // changed by a way this was not told of
  if (!rules_.enabled) return std::nullopt;
  if (lastWindow_ == window.id) return std::nullopt;
  lastWindow_ = window.id;

  Choice choice;
  if (const std::optional<std::size_t> match = FirstMatch(window)) {
    choice = {rules_.rules[*match].favourite, true};
  } else if (exists_(byHand_)) {
    choice = {byHand_, false};
  } else {
    choice = {current_, false};  // nothing to go back to: the favourite in use stays
  }
  if (choice.favourite == current_ && choice.byRule == byRule_) return std::nullopt;
  current_ = choice.favourite;
  byRule_ = choice.byRule;
  return choice;
}

}  // namespace quillaro
