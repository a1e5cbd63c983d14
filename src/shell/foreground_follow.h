// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Favourites that follow the window in front: which favourite is to be current after each
// change of the window in front, by the user's rules (settings/focus_rules.h).
//
// - A change to a window that a rule matches makes the first matching rule's favourite
//   current. A rule matches when one of the window's program names equals its program and
//   its title part (if any) occurs in the window's title, both without regard to case
//   (Unicode simple case folding). A rule whose favourite does not exist does nothing: the
//   next rule may match.
// - A change to a window that no rule matches (the desktop included) brings back the
//   favourite the user last chose by hand, while it exists.
// - A favourite chosen by hand stays until another window comes in front: the same window
//   reported again (as it is after the program's own windows) is no change.
// - The program's own windows, and any dialog they open, are no change at all.
// - While the feature is off nothing is switched; turning it off leaves the favourite in
//   use, which then counts as chosen by hand.
//
// Events are passed in: the host reports every change of the window in front and every
// favourite chosen by hand; the answer says what to make current. A title that changes
// while its window stays in front is looked at when the window next comes in front.
// All calls run on the user-interface thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "settings/focus_rules.h"

namespace quillaro {

class ForegroundFollow {
 public:
  // What is to become current.
  struct Choice {
    std::string favourite;
    bool byRule = false;  // a rule chose it; otherwise it is the favourite chosen by hand
    friend bool operator==(const Choice&, const Choice&) = default;
  };
  // Whether a favourite of this name exists.
  using Exists = std::function<bool(const std::string& favourite)>;

  // `current`: the favourite in use at start, which counts as chosen by hand.
  ForegroundFollow(FocusRules rules, std::string current, Exists exists);

  // New rules (or the on/off state): the next window in front is looked at afresh, even
  // when it is the one in front before.
  void SetRules(FocusRules rules);
  const FocusRules& Rules() const { return rules_; }

  // The user chose `favourite` (the tray, the settings' list, a favourite made or deleted
  // there).
  void ChosenByHand(const std::string& favourite);
  // Another window is in front. `current` is the favourite in use now; one that differs
  // from what this last chose or was told was chosen by hand. The answer is what to make
  // current, when that changes (the favourite, or only who chose it).
  std::optional<Choice> Foreground(const ForegroundWindow& window, const std::string& current);
  // A favourite was renamed; the rules are the caller's to rename (they are stored).
  void FavouriteRenamed(const std::string& oldName, const std::string& newName);

  // `picked` once, with the next window put in front other than the program's own (also
  // while the feature is off); a later call replaces it.
  void PickNext(std::function<void(const ForegroundWindow&)> picked);
  void CancelPick() { pick_ = nullptr; }
  bool Picking() const { return static_cast<bool>(pick_); }

  // The favourite in use as this knows it, and whether a rule chose it.
  const std::string& Current() const { return current_; }
  bool ChosenByRule() const { return byRule_; }
  const std::string& FavouriteByHand() const { return byHand_; }

  // The first rule that matches `window` and whose favourite exists.
  std::optional<std::size_t> FirstMatch(const ForegroundWindow& window) const;
  static bool Matches(const FocusRule& rule, const ForegroundWindow& window);

 private:
  FocusRules rules_;
  std::string current_;
  std::string byHand_;
  bool byRule_ = false;
  Exists exists_;
  std::optional<unsigned long long> lastWindow_;
  std::function<void(const ForegroundWindow&)> pick_;
};

}  // namespace quillaro
