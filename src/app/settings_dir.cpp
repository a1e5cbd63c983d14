#include "app/settings_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace quillaro {

namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::filesystem::path DefaultSettingsDir(const char* xdgConfigHome, const char* home) {
  if (IsAbsolute(xdgConfigHome)) return std::filesystem::path(xdgConfigHome) / "Quillaro";
  std::filesystem::path base = (home != nullptr && home[0] != '\0') ? home : ".";
  return base / ".config" / "Quillaro";
}

std::filesystem::path DefaultSettingsDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr) home = entry->pw_dir;
  }
  return DefaultSettingsDir(std::getenv("XDG_CONFIG_HOME"), home);
}

bool PrepareSettingsDir(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (std::filesystem::exists(dir, ec)) {
    error = "the settings folder " + dir.string() + " exists but is not a folder";
    return false;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    error = "cannot create the settings folder " + dir.string() + ": " +
            (ec ? ec.message() : std::string("unknown error"));
    return false;
  }
  return true;
}

}  // namespace quillaro
