// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/tray_menu_model.h"

#include <algorithm>
#include <utility>

#include "pages/text.h"

namespace quillaro {
namespace {

// Turns the favourites listing into menu rows and a chosen command back into a listing position. A
// favourite's command is ID_CHOOSE_BUTTONSETTING_1 plus its index, and FavouritePosition subtracts
// the same base, so the two must change together. Nothing of a built menu is kept for Choose.
TrayMenuItem Command(std::string text, int command, bool checked = false) {
  TrayMenuItem item;
  item.text = std::move(text);
  item.command = command;
  item.checked = checked;
  return item;
}

TrayMenuItem Separator() {
  TrayMenuItem item;
  item.separator = true;
  return item;
}

}  // namespace

std::vector<TrayMenuItem> BuildTrayMenu(const std::vector<std::string>& listing,
                                        const std::string& current, bool currentByRule) {
  // Every favourite goes in at the top of the stored menu, so the last one offered ends up
  // first.
  std::vector<TrayMenuItem> items;
  const std::size_t offered = std::min(listing.size(), kTrayMenuFavourites);
  for (std::size_t k = offered; k-- > 0;) {
    const bool isCurrent = listing[k] == current;
    // A tab puts the mark where menus show a shortcut, apart from the name.
    items.push_back(Command(
        isCurrent && currentByRule ? Concat({listing[k], "\t", kChosenByRuleText}) : listing[k],
        ID_CHOOSE_BUTTONSETTING_1 + static_cast<int>(k), isCurrent));
  }
  items.push_back(Separator());
  items.push_back(Command("設定(&S)", ID_SHOWSETTINGDIALOG));
  items.push_back(Command("終了(&X)", ID_APP_EXIT));
  return items;
}

std::optional<std::size_t> FavouritePosition(int command) {
  if (command < ID_CHOOSE_BUTTONSETTING_1 || command > ID_CHOOSE_BUTTONSETTING_10) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(command - ID_CHOOSE_BUTTONSETTING_1);
}

std::vector<TrayMenuItem> TrayMenuModel::Items(bool currentByRule) const {
  return BuildTrayMenu(favourites_.Listing(), favourites_.Current(), currentByRule);
}

bool TrayMenuModel::Choose(int command) {
  const std::optional<std::size_t> position = FavouritePosition(command);
  // The position is tested first, so a command outside the favourites' range never reaches
  // ChooseAt.
  return position && favourites_.ChooseAt(*position);
}

}  // namespace quillaro
