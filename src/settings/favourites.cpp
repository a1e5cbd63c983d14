// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/favourites.h"

namespace quillaro {

// A thin layer over Storage that keeps no state of its own: the listing, the current name and the
// assignments are asked of the store at each call. Choose and Rename set the current name first
// and then call SerializeFavourite, with false to load and true to save. CheckName only tests a
// typed name and changes nothing. CopyCurrentTo and Rename test again only whether the name is
// taken, so keeping the other rules rests with the caller.
std::vector<std::string> Favourites::Listing() const {
  return storage_.ListFavourites();
}

std::string Favourites::Current() const {
  return storage_.Settings().Favourite();
}

void Favourites::Choose(const std::string& name) {
  if (storage_.CurrentFavouriteUnsaved()) storage_.SerializeFavourite(true);
  Load(name);
}

void Favourites::Load(const std::string& name) {
  storage_.SetCurrentFavourite(name);
  storage_.SerializeFavourite(false);
}

bool Favourites::ChooseAt(std::size_t position) {
  const std::vector<std::string> listing = Listing();
  if (position >= listing.size()) return false;
  Choose(listing[position]);
  return true;
}

bool Favourites::CreateNew() {
  return storage_.CreateNewFavourite();
}

bool Favourites::IsTaken(const std::string& name) const {
  return storage_.FavouriteExists(name);
}

NameRefusal Favourites::CheckName(std::string_view name, bool mustBeNew) const {
  if (name.empty()) return NameRefusal::kEmpty;
  if (name.find_first_of(kForbiddenNameCharacters) != std::string_view::npos) {
    return NameRefusal::kForbiddenCharacter;
  }
  // Names the folder cannot hold would be lost without a word: a rename would delete the
  // old file and write nothing.
  if (!Storage::IsSafeFavouriteName(name)) return NameRefusal::kUnusable;
  if (!Storage::FavouriteNameFits(name)) return NameRefusal::kTooLong;
  if (mustBeNew && IsTaken(std::string(name))) return NameRefusal::kTaken;
  return NameRefusal::kNone;
}

bool Favourites::CopyCurrentTo(const std::string& name) {
  if (IsTaken(name)) return false;
  storage_.SaveFavouriteAs(name);
  return true;
}

bool Favourites::Rename(const std::string& oldName, const std::string& newName) {
  if (newName != oldName && IsTaken(newName)) return false;
  storage_.DeleteFavouriteFile(oldName);
  storage_.SaveFavouriteAs(newName);
  FocusRules rules = storage_.LoadFocusRules();
  if (RenameFavouriteInRules(rules, oldName, newName)) storage_.SaveFocusRules(rules);
  return true;
}

void Favourites::Delete(const std::vector<std::string>& shown, std::size_t index) {
  if (index >= shown.size()) return;
  if (shown[index] != Current() && storage_.CurrentFavouriteUnsaved()) {
    storage_.SerializeFavourite(true);
  }
  storage_.DeleteFavouriteFile(shown[index]);
  const std::optional<std::size_t> next = NextCurrentAfterDelete(shown.size(), index);
  if (next) {
    Load(shown[*next]);
  } else {
    CreateNew();
  }
}

std::optional<std::size_t> Favourites::NextCurrentAfterDelete(std::size_t count,
                                                              std::size_t index) {
  if (count <= 1) return std::nullopt;
  // Positions count the list before the delete: of three entries, deleting 2 gives 1, and deleting
  // 0 also gives 1, which is then the first one left.
  return index > 0 ? index - 1 : 1;
}

}  // namespace quillaro
