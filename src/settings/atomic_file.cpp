#include "settings/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

// Flushing to the disk needs the POSIX descriptor calls; elsewhere the standard stream
// flush is the best available.
#if __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define QUILLARO_HAVE_POSIX_FILES 1
#endif

namespace quillaro {

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

constexpr std::size_t kMaxTempStem = 200;

enum class TempResult { kWritten, kNameTaken, kFailed };

std::string TempSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s = ".tmp";
  for (int i = 0; i < 8; ++i) s += kDigits[rng() % (sizeof kDigits - 1)];
  return s;
}

#ifdef QUILLARO_HAVE_POSIX_FILES

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates a file of a name nobody else uses and puts contents on the disk.
TempResult WriteTemp(const fs::path& temp, std::string_view contents, const fs::perms* keep) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? TempResult::kNameTaken : TempResult::kFailed;
  bool ok = WriteAll(fd, contents);
  if (ok && keep != nullptr) ok = ::fchmod(fd, static_cast<mode_t>(*keep & fs::perms::mask)) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok ? TempResult::kWritten : TempResult::kFailed;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // makes the rename durable; the new file is in place either way
  ::close(fd);
}

#else

TempResult WriteTemp(const fs::path& temp, std::string_view contents, const fs::perms* keep) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(temp, ec))) return TempResult::kNameTaken;
  std::FILE* f = std::fopen(temp.string().c_str(), "wb");
  if (f == nullptr) return TempResult::kFailed;
  bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok && keep != nullptr) {
    fs::permissions(temp, *keep, ec);
    ok = !ec;
  }
  return ok ? TempResult::kWritten : TempResult::kFailed;
}

void SyncFolder(const fs::path&) {}

#endif

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view contents) {
  std::error_code ec;
  const fs::file_status old = fs::status(path, ec);
  fs::perms keep{};
  const bool replacing = fs::exists(old);
  if (replacing) {
    if (!fs::is_regular_file(old)) return false;
    keep = old.permissions();
    if ((keep & kAnyWrite) == fs::perms::none) return false;
  }
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  // Hidden, and short enough for the file system's name limit whatever the target's length.
  std::string base(1, '.');
  base += std::string_view(path.filename().native()).substr(0, kMaxTempStem);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const fs::path temp = folder / (base + TempSuffix());
    switch (WriteTemp(temp, contents, replacing ? &keep : nullptr)) {
      case TempResult::kNameTaken:
        continue;
      case TempResult::kFailed:
        fs::remove(temp, ec);
        return false;
      case TempResult::kWritten:
        break;
    }
    fs::rename(temp, path, ec);
    if (ec) {
      fs::remove(temp, ec);
      return false;
    }
    SyncFolder(folder);
    return true;
  }
  return false;
}

}  // namespace quillaro
