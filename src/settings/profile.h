// An INI file held in memory, with the private-profile semantics the settings files were
// written with: "[section]" lines and "key=value" lines; section and key names compared
// without regard to ASCII case; white space around names and values trimmed; the first of
// duplicate keys wins; lines starting with ';' are comments; a missing section or key
// reads as the caller's default. Writing a key replaces its value in place (or appends the
// key to its section, or the section to the file) and keeps every other line as it was.
//
// Integers are decimal with a leading minus for negatives. A value that is not a decimal
// integer, or lies outside the 32-bit range, reads as the caller's default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillaro {

class ProfileFile {
 public:
  ProfileFile() = default;

  // The file's contents; a missing or unreadable file gives an empty profile.
  static ProfileFile Load(const std::filesystem::path& path);
  static ProfileFile Parse(std::string_view text);

  std::int32_t GetProfileInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const;
  void WriteProfileInt(std::string_view section, std::string_view key, std::int32_t value);
  void WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value);

  // The text as it would be written.
  std::string Text() const;
  // Writes the whole file at once: a temporary file in the same folder, flushed, then
  // renamed over the old one. false on failure; the old file is then untouched.
  bool Save(const std::filesystem::path& path) const;

 private:
  // The settings library's own representation (lines kept as read).
  std::string text_;
};

}  // namespace quillaro
