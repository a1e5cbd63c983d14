// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// An INI file held in memory, read and written by the rules of Windows' profile functions
// (GetPrivateProfileString and its kin), whose names this class keeps: "[section]" lines
// and "key=value" lines; section and key names compared without regard to ASCII case;
// white space around names and values trimmed; the first of duplicate keys wins; lines
// starting with ';' are comments; a missing section or key reads as the caller's default.
// Writing a key replaces its value in place (or appends the key to its section, or the
// section to the file) and keeps every other line as it was.
//
// Integers are decimal with a leading minus for negatives. A value that is not a decimal
// integer (an optional sign and digits only), or lies outside the 32-bit range, reads as
// the caller's default.
//
// Values: a value enclosed in a matching pair of quotes (" or ') reads without them, as
// Windows' profile reader takes it; a value written with white space at either end (or
// one that would itself read as quoted) is written in double quotes, so it reads back
// exactly. A text value that is not valid UTF-8 is read as Shift-JIS and converted.
// Writes that the format cannot hold are ignored: a value containing a line break or NUL,
// a key that is empty or contains '=', a section name containing ']', and any name with
// a line break, NUL or white space at either end (such a write could add lines of its own).
//
// A save keeps the format the file already has: lines added take the line ending of the
// file's first line, and text the program writes keeps the encoding of the file's other
// text (UTF-8 when that is UTF-8 or starts with a byte-order mark, Shift-JIS when it holds
// Shift-JIS). What the file does not show (a new or empty file, one line without an ending,
// text in ASCII only) follows the ProfileFormat.
//
// Memory: the text is held once as read; each section header and key line costs a small
// record of offsets into it, and the lines in between (comments, blank lines, anything
// else) cost one record per run. Only written lines are held again, each in a string of
// its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace quillaro {

// How the program's own text goes into a settings file that does not show its format.
struct ProfileFormat {
  // Text in code page 932 (Shift-JIS) where that holds it exactly and reads back as the
  // same text; otherwise, and when false, in UTF-8.
  bool cp932 = false;
  // CR LF line ends rather than LF.
  bool crlf = false;
  friend bool operator==(const ProfileFormat&, const ProfileFormat&) = default;
};

// The format Windows' profile functions write on a system whose ANSI code page is
// codePage: CR LF, and code page 932 when that is the code page. Other code pages get
// UTF-8, since the core has no table of theirs.
ProfileFormat ProfileFormatForCodePage(std::uint32_t codePage);

// The format of the files the program writes: UTF-8 and LF (the Linux format) until a
// program sets its platform's, once at start before any settings are read.
void SetProfileFormat(ProfileFormat format);
ProfileFormat CurrentProfileFormat();

class ProfileFile {
 public:
  ProfileFile() : ProfileFile(CurrentProfileFormat()) {}
  explicit ProfileFile(ProfileFormat format);

  // The file's contents; a missing or unreadable file, or anything but a regular file of
  // at most 1 MiB, gives an empty profile (see ReadSettingsFile).
  static ProfileFile Load(const std::filesystem::path& path);
  static ProfileFile Parse(std::string_view text) { return Parse(text, CurrentProfileFormat()); }
  static ProfileFile Parse(std::string_view text, ProfileFormat format);
  // Take the text over without a copy.
  static ProfileFile Parse(std::string&& text) {
    return Parse(std::move(text), CurrentProfileFormat());
  }
  static ProfileFile Parse(std::string&& text, ProfileFormat format);
  static ProfileFile Parse(const char* text) { return Parse(std::string_view(text)); }

  std::int32_t GetProfileInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const;
  void WriteProfileInt(std::string_view section, std::string_view key, std::int32_t value);
  void WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

  // The keys and values of a section (of every section of that name), in file order, each
  // key once: the first of duplicates, as GetProfileString reads it. O(size of the file).
  std::vector<std::pair<std::string, std::string>> SectionEntries(std::string_view section) const;
  // Makes the keys of `section` that `owned` claims exactly `entries`, in one pass: such a
  // key that `entries` lacks (or a duplicate of one) is removed, the others are written in
  // place or added after the section's last key in the order given. Keys that `owned`
  // does not claim, comments and blank lines stay. Entries that the format cannot hold are
  // left out, as WriteProfileString leaves them.
  void WriteSection(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::function<bool(std::string_view key)>& owned);

  // The text as it would be written.
  std::string Text() const;
  // Writes the whole file at once: a temporary file in the same folder, flushed, then
  // renamed over the old one (see WriteFileAtomically). false on failure; the old file is
  // then untouched and `error` says why.
  bool Save(const std::filesystem::path& path, std::error_code* error = nullptr) const;

 private:
  enum Kind : std::uint8_t { kRun, kSection, kKey };
  enum Ending : std::uint8_t { kNoEnding, kLf, kCrLf };
  // A section header or a key line (its text without the line ending, and the ending),
  // or a run of other lines (their text with their endings). The text is [begin, end) of
  // text_ (owner 0) or of owned_[owner - 1].
  struct Line {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::uint32_t value = 0;  // key lines: where the value's text starts, from begin
    std::uint32_t owner : 28 = 0;
    std::uint32_t ending : 2 = kNoEnding;
    std::uint32_t kind : 2 = kRun;
  };

  std::string_view TextOf(const Line& line) const;
  std::string_view SectionName(const Line& line) const;
  std::string_view KeyName(const Line& line) const;
  std::string_view Ending(const Line& line) const;
  void Own(Line& line, std::string text);
  const Line* FindKey(std::string_view section, std::string_view key) const;
  std::uint32_t NewLineEnding() const { return eol_; }
  // The bytes a value is written as, in the encoding of the file's text other than the
  // line `replaced` (which may be null).
  std::string EncodeText(std::string_view value, const Line* replaced) const;

  ProfileFormat format_;
  std::string text_;  // as read
  std::vector<std::string> owned_;
  std::vector<Line> lines_;
  std::uint32_t eol_;  // the ending of the file's first line, used for added lines
};

}  // namespace quillaro
