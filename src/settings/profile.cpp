// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/profile.h"

#include <atomic>
#include <charconv>
#include <optional>
#include <utility>

#include "settings/atomic_file.h"
#include "settings/file_read.h"
#include "settings/text_encoding.h"

namespace quillaro {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

bool LooksQuoted(std::string_view s) {
  return s.size() >= 2 && IsQuote(s.front()) && s.front() == s.back();
}

// The value as the reader sees it: trimmed, one pair of enclosing quotes removed.
std::string_view ValueOf(std::string_view text, std::size_t valueStart) {
  std::string_view v = Trim(text.substr(valueStart));
  if (LooksQuoted(v)) v = v.substr(1, v.size() - 2);
  return v;
}

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A section or key name that a line can hold and that reads back as itself.
bool IsWritableName(std::string_view name) {
  return !name.empty() && !HasLineBreakOrNul(name) && Trim(name) == name;
}

// The text a value is written as, so that ValueOf gives the value back.
std::string EncodeValue(std::string_view value) {
  const bool needsQuotes =
      !value.empty() && (IsSpace(value.front()) || IsSpace(value.back()) || LooksQuoted(value));
  if (!needsQuotes) return std::string(value);
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

bool IsAscii(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Set once at start; atomic so that a program's later threads read it without a race.
std::atomic<bool> gCp932{false};
std::atomic<bool> gCrlf{false};

}  // namespace

ProfileFormat ProfileFormatForCodePage(std::uint32_t codePage) {
  return ProfileFormat{.cp932 = codePage == 932, .crlf = true};
}

void SetProfileFormat(ProfileFormat format) {
  gCp932.store(format.cp932);
  gCrlf.store(format.crlf);
}

ProfileFormat CurrentProfileFormat() {
  return ProfileFormat{.cp932 = gCp932.load(), .crlf = gCrlf.load()};
}

ProfileFile::ProfileFile(ProfileFormat format)
    : format_(format), eol_(format.crlf ? "\r\n" : "\n") {}

ProfileFile ProfileFile::Load(const std::filesystem::path& path) {
  const SettingsFileRead read = ReadSettingsFile(path);
  return read.status == SettingsFileRead::Status::kRead ? Parse(read.text) : ProfileFile{};
}

ProfileFile ProfileFile::Parse(std::string_view text, ProfileFormat format) {
  ProfileFile file(format);
  bool first = true;
  while (!text.empty()) {
    Line line;
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) {
      line.text = std::string(text);
      text = {};
    } else {
      const bool crlf = nl > 0 && text[nl - 1] == '\r';
      line.text = std::string(text.substr(0, crlf ? nl - 1 : nl));
      line.eol = crlf ? "\r\n" : "\n";
      text.remove_prefix(nl + 1);
    }
    std::string_view content = line.text;
    if (first) {
      if (!line.eol.empty()) file.eol_ = line.eol;
      if (content.starts_with(kBom)) content.remove_prefix(kBom.size());
      first = false;
    }
    const std::string_view trimmed = Trim(content);
    if (!trimmed.empty() && trimmed.front() == '[') {
      const std::size_t close = trimmed.find(']');
      if (close != std::string_view::npos) {
        Section section;
        section.name = std::string(Trim(trimmed.substr(1, close - 1)));
        section.header = std::move(line);
        file.sections_.push_back(std::move(section));
        continue;
      }
    }
    if (!file.sections_.empty() && !trimmed.empty() && trimmed.front() != ';') {
      const std::size_t eq = trimmed.find('=');
      if (eq != std::string_view::npos) {
        line.isKey = true;
        line.key = std::string(Trim(trimmed.substr(0, eq)));
        // Position in line.text just after '=', and after the blanks that follow it.
        std::size_t start = static_cast<std::size_t>(trimmed.data() - line.text.data()) + eq + 1;
        while (start < line.text.size() && IsSpace(line.text[start])) ++start;
        line.valueStart = start;
      }
    }
    (file.sections_.empty() ? file.preamble_ : file.sections_.back().lines)
        .push_back(std::move(line));
  }
  return file;
}

const ProfileFile::Line* ProfileFile::FindKey(std::string_view section,
                                              std::string_view key) const {
  for (const Section& s : sections_) {
    if (!EqualsNoCase(s.name, section)) continue;
    for (const Line& line : s.lines) {
      if (line.isKey && EqualsNoCase(line.key, key)) return &line;
    }
  }
  return nullptr;
}

std::int32_t ProfileFile::GetProfileInt(std::string_view section, std::string_view key,
                                        std::int32_t defaultValue) const {
  const Line* line = FindKey(section, key);
  if (line == nullptr) return defaultValue;
  std::string_view v = ValueOf(line->text, line->valueStart);
  if (!v.empty() && v.front() == '+') {
    v.remove_prefix(1);
    if (v.empty() || v.front() < '0' || v.front() > '9') return defaultValue;
  }
  std::int32_t result = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
  if (ec != std::errc{} || end != v.data() + v.size()) return defaultValue;
  return result;
}

std::string ProfileFile::GetProfileString(std::string_view section, std::string_view key,
                                          std::string_view defaultValue) const {
  const Line* line = FindKey(section, key);
  if (line == nullptr) return std::string(defaultValue);
  return ToUtf8(ValueOf(line->text, line->valueStart));
}

void ProfileFile::WriteProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t value) {
  WriteProfileString(section, key, std::to_string(value));
}

void ProfileFile::WriteProfileString(std::string_view section, std::string_view key,
                                     std::string_view value) {
  if (!IsWritableName(section) || section.find(']') != std::string_view::npos) return;
  if (!IsWritableName(key) || key.find('=') != std::string_view::npos) return;
  if (key.front() == ';' || key.front() == '[') return;
  if (HasLineBreakOrNul(value)) return;
  const std::string encoded = EncodeValue(value);

  Section* target = nullptr;
  for (Section& s : sections_) {
    if (!EqualsNoCase(s.name, section)) continue;
    if (target == nullptr) target = &s;
    for (Line& line : s.lines) {
      if (line.isKey && EqualsNoCase(line.key, key)) {
        line.text.replace(line.valueStart, std::string::npos, EncodeText(encoded, &line));
        return;
      }
    }
  }

  Line added;
  added.text = std::string(key) + "=" + EncodeText(encoded, nullptr);
  added.eol = NewLineEnding();
  added.isKey = true;
  added.key = std::string(key);
  added.valueStart = key.size() + 1;

  if (target == nullptr) {
    // A new section at the end of the file; the line before it gets its ending.
    Line* last = nullptr;
    if (!sections_.empty()) {
      Section& s = sections_.back();
      last = s.lines.empty() ? &s.header : &s.lines.back();
    } else if (!preamble_.empty()) {
      last = &preamble_.back();
    }
    if (last != nullptr && last->eol.empty()) last->eol = NewLineEnding();
    Section newSection;
    newSection.name = std::string(section);
    newSection.header.text.reserve(section.size() + 2);
    newSection.header.text.append(1, '[').append(section).append(1, ']');
    newSection.header.eol = NewLineEnding();
    newSection.lines.push_back(std::move(added));
    sections_.push_back(std::move(newSection));
    return;
  }

  // After the section's last key, so that comments and blank lines that close the section
  // stay where they are.
  std::size_t pos = 0;
  for (std::size_t i = 0; i < target->lines.size(); ++i) {
    if (target->lines[i].isKey) pos = i + 1;
  }
  Line& before = pos == 0 ? target->header : target->lines[pos - 1];
  if (before.eol.empty()) {
    before.eol = NewLineEnding();
    added.eol.clear();  // the file still ends without a line ending
  }
  target->lines.insert(target->lines.begin() + static_cast<std::ptrdiff_t>(pos), std::move(added));
}

const std::string& ProfileFile::NewLineEnding() const {
  return eol_;
}

std::string ProfileFile::EncodeText(std::string_view value, const Line* replaced) const {
  if (!format_.cp932 || IsAscii(value)) return std::string(value);
  bool utf8 = false;
  bool first = true;
  const auto look = [&](const Line& line) {
    if (first && line.text.starts_with(kBom)) utf8 = true;
    first = false;
    if (&line == replaced || IsAscii(line.text)) return true;
    if (!IsValidUtf8(line.text)) return false;  // Shift-JIS: the file is a Windows file
    utf8 = true;
    return true;
  };
  bool shiftJis = false;
  for (const Line& line : preamble_) shiftJis = shiftJis || !look(line);
  for (const Section& s : sections_) {
    shiftJis = shiftJis || !look(s.header);
    for (const Line& line : s.lines) shiftJis = shiftJis || !look(line);
  }
  if (utf8 && !shiftJis) return std::string(value);
  // Bytes that would read as UTF-8 (a few pairs of half-width katakana do) are not taken:
  // the reader would take them for UTF-8 and read another text.
  std::optional<std::string> sjis = EncodeCp932(value);
  if (!sjis || IsValidUtf8(*sjis)) return std::string(value);
  return std::move(*sjis);
}

std::string ProfileFile::Text() const {
  std::string out;
  const auto append = [&out](const Line& line) {
    out += line.text;
    out += line.eol;
  };
  for (const Line& line : preamble_) append(line);
  for (const Section& s : sections_) {
    append(s.header);
    for (const Line& line : s.lines) append(line);
  }
  return out;
}

bool ProfileFile::Save(const std::filesystem::path& path) const {
  return WriteFileAtomically(path, Text());
}

}  // namespace quillaro
