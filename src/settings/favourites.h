// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The operations on the favourites that the settings windows and the tray menu offer:
// choosing, creating, copying, renaming and deleting a favourite, which favourite becomes
// current after a delete, and the rules a typed name must keep. Every front end calls
// these, so each rule is written once here, together with the store's own limits.
//
// A change of the current favourite is remembered in the global settings file at once
// (Storage::SetCurrentFavourite); a favourite being switched to is loaded over the
// assignments in memory without saving them first, since every change was saved when it
// was made. All calls run on the user-interface thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/storage.h"

namespace quillaro {

// Why a typed favourite name is refused, in the order the rules are tested.
enum class NameRefusal {
  kNone,                // accepted
  kEmpty,               // nothing typed
  kForbiddenCharacter,  // one of kForbiddenNameCharacters
  kUnusable,            // a name no favourite file can have (IsSafeFavouriteName)
  kTooLong,             // "<name>.ini" exceeds the file name limit (FavouriteNameFits)
  kTaken,               // a favourite of this name exists (only asked for new names)
};

// The characters a favourite's file name cannot hold, in the order the refusal lists them.
// All are ASCII, so a byte search of UTF-8 text finds exactly these characters.
inline constexpr std::string_view kForbiddenNameCharacters = "\\/?*\"<>|";

class Favourites {
 public:
  explicit Favourites(Storage& storage) : storage_(storage) {}

  // The favourites in listing order: file names ascending, compared without regard to
  // ASCII case, extension included (the tray menu's order).
  std::vector<std::string> Listing() const;
  std::string Current() const;

  // Makes `name` current and loads its assignments; a missing file gives the read
  // defaults. Assignments of the current favourite that a failed save left only in memory
  // are saved once more first.
  void Choose(const std::string& name);
  // Chooses the favourite at `position` of a fresh listing; false, and nothing changes,
  // when the listing has no such position.
  bool ChooseAt(std::size_t position);
  // A new favourite with the read defaults under the first free default name ("新規設定",
  // "新規設定2", ...), made current and saved. false when its file cannot be written: the
  // current favourite stays current (Storage::SaveFailure says why).
  bool CreateNew();

  // Whether a favourite of this name exists (its file, found without regard to ASCII case).
  bool IsTaken(const std::string& name) const;
  // The first rule `name` breaks; a taken name is refused only when `mustBeNew`.
  NameRefusal CheckName(std::string_view name, bool mustBeNew) const;

  // Saves the assignments in memory under `name`, which becomes current. False, and
  // nothing changes, when the name is taken.
  bool CopyCurrentTo(const std::string& name);
  // Renames `oldName` (the current favourite) to `newName` and saves the assignments in
  // memory under it; the same name rewrites the file. False, and nothing changes, when
  // `newName` differs from `oldName` (bytes compared, case counting) and is taken, as a case
  // variant of the old name is on a folder that ignores case. The rules that name the old
  // favourite name the new one afterwards.
  bool Rename(const std::string& oldName, const std::string& newName);
  // Deletes entry `index` of `shown`, the favourites as the user sees them (the deleted one
  // still among them), and makes NextCurrentAfterDelete's entry current, or a new favourite
  // when none remains. An index outside `shown` does nothing.
  void Delete(const std::vector<std::string>& shown, std::size_t index);
  // The entry of `count` shown entries that becomes current when entry `index` is deleted:
  // the one above it, or the new first one when the first is deleted; nullopt when it was
  // the only one.
  static std::optional<std::size_t> NextCurrentAfterDelete(std::size_t count, std::size_t index);

 private:
  void Load(const std::string& name);

  Storage& storage_;
};

}  // namespace quillaro
