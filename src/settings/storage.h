// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Everything the settings keep on disk, relative to one settings directory:
// the global file "Quillaro.ini" and one favourite file per set in "ButtonSetting/".
//
// File names follow the Windows rule that ASCII letter case does not matter: "<name>.ini"
// finds an existing file whose name differs only in ASCII case (on Windows the file
// system's own case rule applies, and the file keeps its spelling on disk). Names are
// UTF-8; a file name or value that is not valid UTF-8 is read as Shift-JIS and converted.
// Files are written in the platform's format (ProfileFormat: UTF-8 and LF on Linux, the
// code page and CR LF on Windows) and read in either, so one folder serves both systems.
// A name that could reach outside the folder (empty, "." or "..", containing '/', '\' or
// NUL, or too long for a file name) is treated as a favourite whose file is missing; so is
// a name with a line break, which the global file could not remember. On Windows so is a
// name that Windows cannot give a file (see IsSafeFavouriteName).
//
// The settings directory itself is created by the first save when it does not exist.
//
// Hostile folder entries: a settings file is read only when it is a regular file of at
// most 1 MiB (ReadSettingsFile). Anything else at its path (a folder, a FIFO, a device, a
// socket) reads as missing; a file that cannot be read whole (no read permission, an I/O
// error, too large) reads as empty. Neither is ever written: a save to it is left out
// (the read told of it), so an unreadable file is never replaced by one holding only the
// keys just written. Each such file is named once on the notice stream.
//
// Saves that fail (a full disk, a read-only folder or file, a link that leads nowhere, a
// text that would grow past the 1 MiB that is read) are told, and lose nothing: the values
// stay in memory and every later save tries again with all of them. The first failure of
// a file is named once on the notice stream (until that file saves again), and the first
// while no other save is failing is handed to the save-notice handler, which the front
// ends show from the tray. A new favourite whose file cannot be written is not made
// current.
//
// The global file is parsed once and kept, with the identity of the file it came from;
// it is read again only when that identity changes (another program wrote it).
//
// All calls run on the user-interface thread. No file is ever left half written.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "settings/focus_rules.h"
#include "settings/notice_stream.h"
#include "settings/records.h"
#include "settings/save_notice.h"
#include "settings/settings_store.h"

namespace quillaro {

// Splits a file name at its last '.', splitting again when the extension is exactly "lnk".
void SplitFileName(std::string_view name, std::string& base, std::string& extension);

class Storage {
 public:
  Storage(SettingsStore& settings, std::filesystem::path settingsDir);
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  const std::filesystem::path& SettingsDir() const { return dir_; }
  // Where the one line about each settings file that cannot be read goes; null (the
  // default) says nothing.
  void SetNotices(std::ostream* notices) {
    notices_ = notices != nullptr ? NoticeStream(*notices) : NoticeStream();
  }
  void SetNotices(NoticeStream notices) { notices_ = notices; }
  // Where the notice about a failing save goes (see above). A notice from before the
  // handler was set (a save at start-up) is handed over at once.
  void SetSaveNoticeHandler(std::function<void(const SaveNotice&)> show);
  // The file and reason of the last save that failed, while any save is failing.
  std::optional<SaveNotice> SaveFailure() const;
  // The file and reason of the last save that failed, whether or not it still fails.
  const std::optional<SaveNotice>& LastSaveFailure() const { return lastFailure_; }
  std::filesystem::path GlobalFile() const;       // <dir>/Quillaro.ini
  std::filesystem::path FavouriteFolder() const;  // <dir>/ButtonSetting
  // The file of a favourite: the exact name when it exists, else an existing file matching
  // without regard to ASCII case (and to the Shift-JIS spelling of its name), else the
  // exact name; nullopt when the name is unsafe (see above).
  std::optional<std::filesystem::path> FavouriteFile(const std::string& name) const;
  // Whether a name can be a favourite's file name in the folder (the length limit aside).
  // On Windows also: UTF-8 text, none of < > : " | ? * or control characters, and no
  // device name (CON, PRN, AUX, NUL, COM1..9, LPT1..9) before the first dot.
  static bool IsSafeFavouriteName(std::string_view name);
  // Whether "<name>.ini" fits the file system's name limit (255 UTF-16 units on Windows,
  // 255 bytes elsewhere). Applies only to a file that is to be created; an existing file
  // is found whatever its length.
  static bool FavouriteNameFits(std::string_view name);

  // Changing a record: each call stores the record in the SettingsStore and saves it at
  // once, as a change of the settings must be (a failed save is told and loses nothing,
  // see above). These are how the settings windows change what is on disk; writing the
  // store alone changes only what the engine uses until the next load (a stick dialog's
  // values being tried, or the copy its Cancel puts back).
  void SetStickOption(const CStickOption& option);
  // The current favourite's button `index` (0..31; any other index changes nothing),
  // saved with the rest of the favourite's file.
  void SetPadButton(int index, const CPadButton& button);

  // Global settings file.
  void SerializeStickOption(bool bSave);  // the store's stick options, CStickOption::Serialize
  int SerializeAppVersion(bool bSave);    // App/iSaveVersion
  int LoadLastActivePage() const;         // PropsheetMain/iLastActivePage, default 0
  void SaveLastActivePage(int page);
  // The rules that follow the window in front, in their own section of the global file.
  FocusRules LoadFocusRules() const;
  void SaveFocusRules(const FocusRules& rules);

  // Favourites store.
  void SetCurrentFavourite(const std::string& name);
  bool SerializeFavourite(bool bSave);  // the 32 buttons of the current favourite
  std::string MakeUniqueFavouriteName() const;
  // false when its file could not be written: the favourite that was current stays so.
  bool CreateNewFavourite();
  void LoadLastFavourite();
  // Everything a start reads, in start-up order: the version marker, the last favourite
  // (a new one when its file is missing), the stick options. Before that, the temporary
  // files that interrupted saves left in the settings folder and the favourites folder
  // are removed, and those beside the files that linked settings files lead to.
  void LoadAtStartUp();
  // The clean-up of LoadAtStartUp alone; returns how many files were removed.
  int RemoveStaleTempFiles();
  void SaveFavouriteAs(const std::string& name);
  void DeleteFavouriteFile(const std::string& name);
  // Whether the last save of the current favourite failed (its assignments are only in
  // memory).
  bool CurrentFavouriteUnsaved() const;
  // Whether the favourite's file exists (the name dialog's and the copy/rename test).
  bool FavouriteExists(const std::string& name) const;
  // The base names of the favourite files in listing order (the tray menu's order, in
  // which its commands count positions): every entry of the folder but "." and ".."
  // whose extension is "ini" in any case, sub-folders included, ascending by the whole
  // file name (extension included) as CompareNoCase orders it. Names that are not UTF-8
  // are listed decoded from Shift-JIS; an entry whose base name is unsafe (such as ".ini",
  // or one with a backslash) is left out, since no favourite of that name could be opened.
  std::vector<std::string> ListFavourites() const;

  SettingsStore& Settings() { return settings_; }

 private:
  struct FolderEntry {
    std::filesystem::path raw;  // the name as the file system holds it
    std::string decoded;        // its UTF-8 reading
  };
  std::vector<FolderEntry> ReadFolder() const;
  // A settings file as read, and whether a save may replace it (it is missing or was read
  // whole). A file that cannot be read is named on the notices once.
  struct Loaded;
  Loaded LoadFile(const std::filesystem::path& path) const;
  // The global file as last read or saved, read again when another program changed it.
  Loaded& Global() const;
  // What each kind of write to the global file last put there, while a save of it is
  // failing: applied again to a file that another program changed meanwhile.
  enum class GlobalWrite { kStickOption, kVersion, kLastFavourite, kLastPage, kFocusRules };
  // Applies `apply` to the global file and saves it (unless it could not be read).
  void UpdateGlobal(GlobalWrite kind, std::function<void(ProfileFile&)> apply);
  // Writes profile to path, creating the folders above it; the outcome is recorded and a
  // failure told (see above).
  bool Save(const ProfileFile& profile, const std::filesystem::path& path);
  void SaveFailed(const std::filesystem::path& path, const std::error_code& error);

  SettingsStore& settings_;
  std::filesystem::path dir_;
  NoticeStream notices_;
  mutable std::set<std::filesystem::path> reported_;

  mutable std::unique_ptr<Loaded> global_;
  std::map<GlobalWrite, std::function<void(ProfileFile&)>> pendingGlobal_;
  // The files whose last save failed.
  std::map<std::filesystem::path, std::error_code> failing_;
  std::optional<SaveNotice> lastFailure_;
  std::function<void(const SaveNotice&)> showNotice_;
  std::optional<SaveNotice> unshownNotice_;
};

}  // namespace quillaro
