// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/storage.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <system_error>
#include <utility>

#include "settings/atomic_file.h"
#include "settings/file_read.h"
#include "settings/path_text.h"
#include "settings/profile.h"
#include "settings/text_encoding.h"

namespace quillaro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGlobalFileName = "Quillaro.ini";
constexpr std::string_view kFavouriteFolderName = "ButtonSetting";
constexpr std::string_view kIniExtension = ".ini";
constexpr std::string_view kDefaultFavouriteName = "新規設定";

constexpr std::string_view kAppSection = "App";
constexpr std::string_view kSaveVersionKey = "iSaveVersion";
constexpr std::string_view kFavouriteSection = "ButtonSetting";
constexpr std::string_view kLastFavouriteKey = "m_strLastFavourite";
constexpr std::string_view kSheetSection = "PropsheetMain";
constexpr std::string_view kLastPageKey = "iLastActivePage";

bool EntryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string FoldAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool HasIniExtension(std::string_view name) {
  return name.size() >= kIniExtension.size() &&
         EqualsNoCase(name.substr(name.size() - kIniExtension.size()), kIniExtension);
}

#ifdef _WIN32
// Whether Windows can hold the name in a file name of its own: UTF-8 text (so that UTF-16
// can hold it), none of the characters that Windows file names cannot contain (a colon
// would name a stream of another file), and no device name such as "CON" or "COM1"
// before the first dot, which would open the device instead of a file.
bool IsWindowsFileName(std::string_view name) {
  if (!IsValidUtf8(name)) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  if (name.find_first_of("<>:\"|?*") != std::string_view::npos) return false;
  std::string_view device = name.substr(0, name.find('.'));
  while (!device.empty() && device.back() == ' ') device.remove_suffix(1);
  for (const std::string_view reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualsNoCase(device, reserved)) return false;
  }
  for (const std::string_view port : {"COM", "LPT"}) {
    if (device.size() < 4 || !EqualsNoCase(device.substr(0, 3), port)) continue;
    const std::string_view number = device.substr(3);
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return false;
    if (number == "\u00B9" || number == "\u00B2" || number == "\u00B3")
      return false;  // superscripts
  }
  return true;
}
#endif

}  // namespace

void SplitFileName(std::string_view name, std::string& base, std::string& extension) {
  for (;;) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
      base = std::string(name);
      extension.clear();
      return;
    }
    if (name.substr(dot + 1) != "lnk") {
      base = std::string(name.substr(0, dot));
      extension = std::string(name.substr(dot + 1));
      return;
    }
    name = name.substr(0, dot);
  }
}

struct Storage::Loaded {
  ProfileFile profile;
  SettingsFileRead::Status status = SettingsFileRead::Status::kMissing;
  FileIdentity identity;  // kRead: of the file the profile came from
  bool Replaceable() const {
    return status == SettingsFileRead::Status::kMissing ||
           status == SettingsFileRead::Status::kRead;
  }
  // Whether the file at its path is still the one this was read from (or saved as).
  bool Current(const std::optional<FileIdentity>& now) const {
    switch (status) {
      case SettingsFileRead::Status::kRead:
        return now && *now == identity;
      case SettingsFileRead::Status::kMissing:
        return !now;
      default:
        return false;  // looked at again each time, so that a mended file is seen
    }
  }
};

Storage::Storage(SettingsStore& settings, fs::path settingsDir)
    : settings_(settings), dir_(std::move(settingsDir)) {}

Storage::~Storage() = default;

void Storage::SetSaveNoticeHandler(std::function<void(const SaveNotice&)> show) {
  showNotice_ = std::move(show);
  if (showNotice_ && unshownNotice_) {
    const SaveNotice notice = std::move(*unshownNotice_);
    unshownNotice_.reset();
    showNotice_(notice);
  }
}

std::optional<SaveNotice> Storage::SaveFailure() const {
  if (failing_.empty()) return std::nullopt;
  return lastFailure_;
}

bool Storage::Save(const ProfileFile& profile, const fs::path& path) {
  std::error_code error;
  // A file the next start would refuse to read is not written: the old one stays readable.
  if (profile.Text().size() > kMaxSettingsFileBytes) {
    SaveFailed(path, std::make_error_code(std::errc::file_too_large));
    return false;
  }
  fs::create_directories(path.parent_path(), error);
  if (!error) {
    error.clear();
    if (profile.Save(path, &error)) {
      failing_.erase(path);
      if (failing_.empty()) unshownNotice_.reset();
      return true;
    }
  }
  SaveFailed(path, error);
  return false;
}

void Storage::SaveFailed(const fs::path& path, const std::error_code& error) {
  const bool firstFailing = failing_.empty();
  const bool newlyFailing = failing_.insert_or_assign(path, error).second;
  lastFailure_ = MakeSaveNotice(path, error);
  if (newlyFailing && notices_) *notices_ << SaveFailureLine(path, error) << std::flush;
  if (!firstFailing) return;  // told already, and still failing
  if (showNotice_) {
    showNotice_(*lastFailure_);
  } else {
    unshownNotice_ = lastFailure_;
  }
}

Storage::Loaded Storage::LoadFile(const fs::path& path) const {
  using Status = SettingsFileRead::Status;
  SettingsFileRead read = ReadSettingsFile(path);
  Loaded loaded;
  loaded.status = read.status;
  loaded.identity = read.identity;
  if (read.status == Status::kRead) {
    loaded.profile = ProfileFile::Parse(std::move(read.text));
  } else if (read.status != Status::kMissing && notices_ && reported_.insert(path).second) {
    *notices_ << "quillaro: cannot read the settings file " << PathToUtf8(path) << " ("
              << read.problem << "); using the defaults, and the file is left as it is\n"
              << std::flush;
  }
  return loaded;
}

fs::path Storage::GlobalFile() const {
  return dir_ / Utf8ToPath(kGlobalFileName);
}

fs::path Storage::FavouriteFolder() const {
  return dir_ / Utf8ToPath(kFavouriteFolderName);
}

bool Storage::IsSafeFavouriteName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of(std::string_view("/\\\0\r\n", 5)) != std::string_view::npos) return false;
#ifdef _WIN32
  return IsWindowsFileName(name);
#else
  return true;
#endif
}

bool Storage::FavouriteNameFits(std::string_view name) {
  return FileNameUnits(name) + kIniExtension.size() <= kMaxFileNameUnits;
}

std::vector<Storage::FolderEntry> Storage::ReadFolder() const {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(FavouriteFolder(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    fs::path raw = it->path().filename();
    std::string decoded = ToUtf8(PathToUtf8(raw));
    entries.push_back({std::move(raw), std::move(decoded)});
  }
  return entries;
}

std::optional<fs::path> Storage::FavouriteFile(const std::string& name) const {
  if (!IsSafeFavouriteName(name)) return std::nullopt;
  const std::string fileName = name + std::string(kIniExtension);
  const fs::path exact = FavouriteFolder() / Utf8ToPath(fileName);
  const bool exactExists = EntryExists(exact);
#ifndef _WIN32
  if (exactExists) return exact;
#endif
  // Of several spellings (possible on POSIX file systems, not on Windows) the first in
  // listing order is taken, so the choice does not depend on the folder's internal order.
  // On Windows the file system itself ignores case, and the file's own spelling is kept
  // so that a save never renames it.
  const FolderEntry* best = nullptr;
  const std::vector<FolderEntry> entries = ReadFolder();
  for (const FolderEntry& e : entries) {
    if (!EqualsNoCase(e.decoded, fileName)) continue;
    if (best == nullptr || e.raw < best->raw) best = &e;
  }
  if (best != nullptr) return FavouriteFolder() / best->raw;
#ifdef _WIN32
  if (exactExists) {
    // Matched by the file system's own case rule beyond ASCII (or by a short name).
    std::error_code ec;
    for (const FolderEntry& e : entries) {
      if (fs::equivalent(FavouriteFolder() / e.raw, exact, ec)) return FavouriteFolder() / e.raw;
    }
    return exact;
  }
#endif
  if (!FavouriteNameFits(name)) return std::nullopt;
  return exact;
}

Storage::Loaded& Storage::Global() const {
  const fs::path path = GlobalFile();
  if (!global_ || !global_->Current(SettingsFileIdentity(path))) {
    global_ = std::make_unique<Loaded>(LoadFile(path));
  }
  return *global_;
}

void Storage::UpdateGlobal(GlobalWrite kind, std::function<void(ProfileFile&)> apply) {
  const fs::path path = GlobalFile();
  const bool reread = !global_ || !global_->Current(SettingsFileIdentity(path));
  Loaded& loaded = Global();
  if (!loaded.Replaceable()) return;
  // A file read anew lacks what the failed saves put into the one kept before.
  if (reread) {
    for (const auto& [pendingKind, pendingApply] : pendingGlobal_) pendingApply(loaded.profile);
  }
  apply(loaded.profile);
  if (Save(loaded.profile, path)) {
    pendingGlobal_.clear();
    loaded.status = SettingsFileRead::Status::kRead;
    const std::optional<FileIdentity> saved = SettingsFileIdentity(path);
    if (saved) {
      loaded.identity = *saved;
    } else {
      global_.reset();  // read again next time
    }
  } else {
    pendingGlobal_.insert_or_assign(kind, std::move(apply));
  }
}

void Storage::SetStickOption(const CStickOption& option) {
  settings_.SetStickOption(option);
  SerializeStickOption(true);
}

void Storage::SetPadButton(int index, const CPadButton& button) {
  if (index < 0 || index >= kPadButtonCount) return;
  settings_.SetPadButton(index, button);
  SerializeFavourite(true);
}

void Storage::SerializeStickOption(bool bSave) {
  CStickOption option = settings_.StickOption();
  if (bSave) {
    UpdateGlobal(GlobalWrite::kStickOption,
                 [option](ProfileFile& profile) mutable { option.Serialize(true, profile); });
  } else {
    ProfileFile& profile = Global().profile;
    option.Serialize(false, profile);
    settings_.SetStickOption(option);
  }
}

int Storage::SerializeAppVersion(bool bSave) {
  if (bSave) {
    UpdateGlobal(GlobalWrite::kVersion, [](ProfileFile& profile) {
      profile.WriteProfileInt(kAppSection, kSaveVersionKey, 1);
    });
    return 1;
  }
  return Global().profile.GetProfileInt(kAppSection, kSaveVersionKey, 1);
}

int Storage::LoadLastActivePage() const {
  return Global().profile.GetProfileInt(kSheetSection, kLastPageKey, 0);
}

void Storage::SaveLastActivePage(int page) {
  UpdateGlobal(GlobalWrite::kLastPage, [page](ProfileFile& profile) {
    profile.WriteProfileInt(kSheetSection, kLastPageKey, page);
  });
}

FocusRules Storage::LoadFocusRules() const {
  return ReadFocusRules(Global().profile);
}

void Storage::SaveFocusRules(const FocusRules& rules) {
  UpdateGlobal(GlobalWrite::kFocusRules,
               [rules](ProfileFile& profile) { WriteFocusRules(rules, profile); });
}

void Storage::SetCurrentFavourite(const std::string& name) {
  settings_.SetFavourite(name);
  UpdateGlobal(GlobalWrite::kLastFavourite, [name](ProfileFile& profile) {
    profile.WriteProfileString(kFavouriteSection, kLastFavouriteKey, name);
  });
}

bool Storage::SerializeFavourite(bool bSave) {
  const std::optional<fs::path> path = FavouriteFile(settings_.Favourite());
  if (bSave) {
    if (!path) return true;  // a name no file may have: nothing is written
    PadButtonArray buttons = settings_.PadButtons();
    // The file is read first so that whatever else a hand-edited file holds survives.
    Loaded loaded = LoadFile(*path);
    if (!loaded.Replaceable()) return true;
    for (int i = 0; i < kPadButtonCount; ++i) {
      buttons[static_cast<std::size_t>(i)].Serialize(true, i, loaded.profile);
    }
    Save(loaded.profile, *path);
    return true;
  }
  Loaded loaded = path ? LoadFile(*path) : Loaded{};
  PadButtonArray buttons{};
  for (int i = 0; i < kPadButtonCount; ++i) {
    buttons[static_cast<std::size_t>(i)].Serialize(false, i, loaded.profile);
  }
  settings_.SetPadButtons(buttons);
  // A folder or FIFO of the favourite's name reads as a missing file; a file that exists
  // but cannot be read still exists, so that its name stays remembered.
  using Status = SettingsFileRead::Status;
  return path && (loaded.status == Status::kRead || loaded.status == Status::kUnreadable);
}

std::string Storage::MakeUniqueFavouriteName() const {
  std::set<std::string> taken;
  for (const FolderEntry& e : ReadFolder()) taken.insert(FoldAscii(e.decoded));
  std::string candidate(kDefaultFavouriteName);
  for (long long n = 2; taken.contains(FoldAscii(candidate + std::string(kIniExtension))); ++n) {
    candidate = std::string(kDefaultFavouriteName) + std::to_string(n);
  }
  return candidate;
}

bool Storage::CreateNewFavourite() {
  const std::string name = MakeUniqueFavouriteName();
  const std::optional<fs::path> path = FavouriteFile(name);
  // The read defaults, as a load of the missing file gives them, written before the name
  // becomes current: a favourite that exists nowhere is never the one in use.
  ProfileFile missing;
  PadButtonArray buttons{};
  ProfileFile profile;
  for (int i = 0; i < kPadButtonCount; ++i) {
    CPadButton& button = buttons[static_cast<std::size_t>(i)];
    button.Serialize(false, i, missing);
    button.Serialize(true, i, profile);
  }
  if (!path) return false;
  if (!Save(profile, *path)) {
    failing_.erase(*path);  // told; nothing of it waits to be saved
    return false;
  }
  SetCurrentFavourite(name);
  settings_.SetPadButtons(buttons);
  return true;
}

void Storage::LoadLastFavourite() {
  const std::string name = Global().profile.GetProfileString(kFavouriteSection, kLastFavouriteKey,
                                                             kDefaultFavouriteName);
  settings_.SetFavourite(name);
  // When no new favourite can be written either, the remembered name stays current with
  // the read defaults; its first save creates its file.
  if (!SerializeFavourite(false)) CreateNewFavourite();
}

int Storage::RemoveStaleTempFiles() {
  int removed =
      quillaro::RemoveStaleTempFiles(dir_) + quillaro::RemoveStaleTempFiles(FavouriteFolder());
  // Saves through links leave theirs beside the files the links lead to.
  removed += RemoveStaleTempFilesOfLink(GlobalFile());
  for (const FolderEntry& e : ReadFolder()) {
    removed += RemoveStaleTempFilesOfLink(FavouriteFolder() / e.raw);
  }
  return removed;
}

void Storage::LoadAtStartUp() {
  RemoveStaleTempFiles();
  SerializeAppVersion(false);
  LoadLastFavourite();
  SerializeStickOption(false);
}

void Storage::SaveFavouriteAs(const std::string& name) {
  SetCurrentFavourite(name);
  SerializeFavourite(true);
}

void Storage::DeleteFavouriteFile(const std::string& name) {
  const std::optional<fs::path> path = FavouriteFile(name);
  if (!path) return;
  std::error_code ec;
  // Only a file is deleted: a folder that happens to carry the favourite's name stays.
  if (fs::is_directory(fs::symlink_status(*path, ec))) return;
  fs::remove(*path, ec);
  // What could not be saved to it is not wanted any more.
  if (!EntryExists(*path)) failing_.erase(*path);
}

bool Storage::CurrentFavouriteUnsaved() const {
  const std::optional<fs::path> path = FavouriteFile(settings_.Favourite());
  return path && failing_.contains(*path);
}

bool Storage::FavouriteExists(const std::string& name) const {
  const std::optional<fs::path> path = FavouriteFile(name);
  return path && EntryExists(*path);
}

std::vector<std::string> Storage::ListFavourites() const {
  std::vector<FolderEntry> entries = ReadFolder();
  std::erase_if(entries, [](const FolderEntry& e) {
    return e.decoded == "." || e.decoded == ".." || !HasIniExtension(e.decoded);
  });
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const int c = CompareNoCase(a.decoded, b.decoded);
    return c != 0 ? c < 0 : a.raw < b.raw;
  });
  std::vector<std::string> names;
  names.reserve(entries.size());
  std::string base;
  std::string extension;
  for (const FolderEntry& e : entries) {
    SplitFileName(e.decoded, base, extension);
    if (IsSafeFavouriteName(base)) names.push_back(base);
  }
  return names;
}

}  // namespace quillaro
