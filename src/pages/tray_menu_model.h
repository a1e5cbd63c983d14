// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The tray menu's contents, built anew from the favourites listing every time it is shown,
// so that every front end offers the same menu.
//
// Command numbers are fixed. A favourite's command stands for its position in the listing,
// not for its name, so the listing is taken again when the command is handled.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pages/commands.h"
#include "settings/favourites.h"

namespace quillaro {

inline constexpr std::size_t kTrayMenuFavourites = 10;

struct TrayMenuItem {
  bool separator = false;
  std::string text;  // UTF-8; '&' marks the mnemonic
  int command = 0;
  bool checked = false;

  friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

// What the current favourite's item adds, after a tab, when a rule chose it (the window in
// front).
inline constexpr const char* kChosenByRuleText = "自動切替";

// The menu from top to bottom: at most the first ten favourites of `listing` in reverse
// order (the first name directly above the separator), the check mark on the one equal to
// `current` byte for byte (marked kChosenByRuleText when `currentByRule`), a separator,
// "設定(&S)" and "終了(&X)".
std::vector<TrayMenuItem> BuildTrayMenu(const std::vector<std::string>& listing,
                                        const std::string& current, bool currentByRule = false);

// The listing position a favourite command stands for; nullopt for any other command.
std::optional<std::size_t> FavouritePosition(int command);

class TrayMenuModel {
 public:
  explicit TrayMenuModel(Favourites& favourites) : favourites_(favourites) {}

  // The menu for the favourites as they are now.
  std::vector<TrayMenuItem> Items(bool currentByRule = false) const;
  // A favourite command: the favourite at its position of a fresh listing becomes current
  // and is loaded. True when one was chosen: an open settings sheet then refreshes its
  // button page (ID_UPDATE_CONTROL). Any other command, or a position the listing no longer
  // has, changes nothing.
  bool Choose(int command);

 private:
  Favourites& favourites_;
};

}  // namespace quillaro
