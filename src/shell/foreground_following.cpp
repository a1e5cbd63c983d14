// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "shell/foreground_following.h"

#include <algorithm>

#include "pages/page_model.h"
#include "pages/text.h"
#include "settings/favourites.h"

namespace quillaro {

namespace {

// Exactly a name of the listing: what the shell's choice by name accepts.
bool Listed(Storage& storage, const std::string& name) {
  const std::vector<std::string> listing = Favourites(storage).Listing();
  return std::find(listing.begin(), listing.end(), name) != listing.end();
}

}  // namespace

std::string TrayTipText(const std::string& favourite, bool byRule) {
  if (favourite.empty()) return kApplicationTitle;
  return Concat({kApplicationTitle, " - ", favourite, byRule ? "（" : "",
                 byRule ? kChosenByRuleText : "", byRule ? "）" : ""});
}

ForegroundFollowing::ForegroundFollowing(ProgramShell& shell, Storage& storage)
    : shell_(shell),
      storage_(storage),
      follow_(storage.LoadFocusRules(), storage.Settings().Favourite(),
              [&storage](const std::string& name) { return Listed(storage, name); }) {
  shell_.SetChoiceListener([this](const std::string& name, ChoiceOrigin origin) {
    if (origin == ChoiceOrigin::kManual) follow_.ChosenByHand(name);
    TrayChanged();
  });
}

void ForegroundFollowing::WindowInFront(const ForegroundWindow& window) {
  // The rules as stored: a favourite renamed in the settings renamed them there.
  if (FocusRules stored = storage_.LoadFocusRules(); !(stored == follow_.Rules())) {
    follow_.SetRules(std::move(stored));
  }
  const std::string inUse = storage_.Settings().Favourite();
  const bool byRuleBefore = follow_.ChosenByRule();
  const std::optional<ForegroundFollow::Choice> choice = follow_.Foreground(window, inUse);
  if (!choice) {
    // Who chose the favourite in use may have changed (a choice in the settings).
    if (follow_.ChosenByRule() != byRuleBefore) TrayChanged();
    return;
  }
  if (choice->favourite != inUse) {
    shell_.ChooseFavourite(choice->favourite,
                           choice->byRule ? ChoiceOrigin::kRule : ChoiceOrigin::kManual);
    // A choice the shell made at once told the listener; one it defers (a dialog of the
    // button page being ended first) tells it when made.
    return;
  }
  TrayChanged();
}

std::string ForegroundFollowing::Current() const {
  return storage_.Settings().Favourite();
}

bool ForegroundFollowing::ChosenByRule() const {
  return follow_.ChosenByRule() && follow_.Current() == Current();
}

std::string ForegroundFollowing::TrayTip() const {
  if (!follow_.Rules().enabled) return kApplicationTitle;
  return TrayTipText(Current(), ChosenByRule());
}

void ForegroundFollowing::PickNextWindow(std::function<void(const ForegroundWindow&)> picked) {
  follow_.PickNext(std::move(picked));
}

void ForegroundFollowing::RulesChanged(const FocusRules& rules) {
  follow_.SetRules(rules);
  TrayChanged();  // the feature may have been turned on or off
}

void ForegroundFollowing::TrayChanged() {
  if (trayChanged_) trayChanged_();
}

}  // namespace quillaro
