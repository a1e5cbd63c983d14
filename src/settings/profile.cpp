// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/profile.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "settings/atomic_file.h"
#include "settings/file_read.h"
#include "settings/text_encoding.h"

namespace quillaro {

namespace {

// Keeps an INI file as its original lines, so that changing one value leaves comments, blank lines
// and the other entries as they were. Parse sorts the lines into a preamble and sections and marks
// each key line with the offset of its value. Reads and writes both look keys up with
// EqualsNoCase, and the first match wins, also across sections of the same name. A write replaces
// the text from that offset or adds a line; Text then joins all lines in order for Save.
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
  // Two characters at least, so that a lone quote is not taken for both ends of a pair.
  return s.size() >= 2 && IsQuote(s.front()) && s.front() == s.back();
}

// The value as the reader sees it: trimmed, one pair of enclosing quotes removed.
std::string_view ValueOf(std::string_view text, std::size_t valueStart) {
  std::string_view v = Trim(text.substr(valueStart));
  if (LooksQuoted(v)) v = v.substr(1, v.size() - 2);
  return v;
}

bool HasLineBreakOrNul(std::string_view s) {
  // The length is given because a view built from the literal alone would stop at the NUL and
  // leave it out of the set.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A section or key name that a line can hold and that reads back as itself.
bool IsWritableName(std::string_view name) {
  return !name.empty() && !HasLineBreakOrNul(name) && Trim(name) == name;
}

// The text a value is written as, so that ValueOf gives the value back.
std::string EncodeValue(std::string_view value) {
  // A value that itself looks quoted gets a second pair, since ValueOf removes one. Quotes inside
  // need no escape, as only the outermost pair is looked at.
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

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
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

ProfileFile::ProfileFile(ProfileFormat format) : format_(format), eol_(format.crlf ? kCrLf : kLf) {}

ProfileFile ProfileFile::Load(const std::filesystem::path& path) {
  SettingsFileRead read = ReadSettingsFile(path);
  return read.status == SettingsFileRead::Status::kRead ? Parse(std::move(read.text))
                                                        : ProfileFile{};
}

ProfileFile ProfileFile::Parse(std::string_view text, ProfileFormat format) {
  return Parse(std::string(text), format);
}

ProfileFile ProfileFile::Parse(std::string&& text, ProfileFormat format) {
  ProfileFile file(format);
  // Offsets are 32 bits: settings files are read up to 1 MiB.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    text.resize(std::numeric_limits<std::uint32_t>::max());
  }
  file.text_ = std::move(text);
  const std::string_view all = file.text_;
  // Two passes over the text, the first counting the records, so that the vector is never
  // grown by copying.
  const auto scan = [&](auto&& emit) {
    bool inSection = false;
    std::size_t pos = 0;
    std::size_t runBegin = std::string_view::npos;
    const auto closeRun = [&](std::size_t at) {
      if (runBegin == std::string_view::npos) return;
      Line run;
      run.begin = static_cast<std::uint32_t>(runBegin);
      run.end = static_cast<std::uint32_t>(at);
      emit(run);
      runBegin = std::string_view::npos;
    };
    while (pos < all.size()) {
      Line line;
      const std::size_t nl = all.find('\n', pos);
      std::size_t contentEnd = all.size();
      std::size_t next = all.size();
      if (nl != std::string_view::npos) {
        const bool crlf = nl > pos && all[nl - 1] == '\r';
        contentEnd = crlf ? nl - 1 : nl;
        next = nl + 1;
        line.ending = crlf ? kCrLf : kLf;
      }
      std::string_view content = all.substr(pos, contentEnd - pos);
      if (pos == 0 && content.starts_with(kBom)) content.remove_prefix(kBom.size());
      const std::string_view trimmed = Trim(content);
      if (!trimmed.empty() && trimmed.front() == '[' &&
          trimmed.find(']') != std::string_view::npos) {
        line.kind = kSection;
        inSection = true;
      } else if (inSection && !trimmed.empty() && trimmed.front() != ';') {
        const std::size_t eq = trimmed.find('=');
        if (eq != std::string_view::npos) {
          line.kind = kKey;
          // Just after '=', and after the blanks that follow it.
          std::size_t start = static_cast<std::size_t>(trimmed.data() - all.data()) + eq + 1;
          while (start < contentEnd && IsSpace(all[start])) ++start;
          line.value = static_cast<std::uint32_t>(start - pos);
        }
      }
      if (line.kind == kRun) {
        if (runBegin == std::string_view::npos) runBegin = pos;
      } else {
        closeRun(pos);
        line.begin = static_cast<std::uint32_t>(pos);
        line.end = static_cast<std::uint32_t>(contentEnd);
        emit(line);
      }
      pos = next;
    }
    closeRun(all.size());
  };
  // Room for the lines that a save of a favourite adds (32 sections of 10 keys), so that
  // writing into a large file does not copy its records either.
  constexpr std::size_t kAddedLinesRoom = 384;
  std::size_t count = 0;
  scan([&count](const Line&) { ++count; });
  file.lines_.reserve(count + kAddedLinesRoom);
  scan([&file](const Line& line) { file.lines_.push_back(line); });
  // The first line's ending is used for the lines that are added.
  const std::size_t nl = all.find('\n');
  if (nl != std::string_view::npos) file.eol_ = nl > 0 && all[nl - 1] == '\r' ? kCrLf : kLf;
  return file;
}

std::string_view ProfileFile::TextOf(const Line& line) const {
  const std::string_view buffer =
      line.owner == 0 ? std::string_view(text_) : owned_[line.owner - 1];
  return buffer.substr(line.begin, line.end - line.begin);
}

std::string_view ProfileFile::SectionName(const Line& line) const {
  std::string_view content = TextOf(line);
  if (line.owner == 0 && line.begin == 0 && content.starts_with(kBom)) {
    content.remove_prefix(kBom.size());
  }
  const std::string_view trimmed = Trim(content);
  return Trim(trimmed.substr(1, trimmed.find(']') - 1));
}

std::string_view ProfileFile::KeyName(const Line& line) const {
  const std::string_view trimmed = Trim(TextOf(line));
  return Trim(trimmed.substr(0, trimmed.find('=')));
}

std::string_view ProfileFile::Ending(const Line& line) const {
  switch (line.ending) {
    case kLf:
      return "\n";
    case kCrLf:
      return "\r\n";
    default:
      return {};
  }
}

void ProfileFile::Own(Line& line, std::string text) {
  if (line.owner == 0) {
    owned_.push_back(std::move(text));
    line.owner = static_cast<std::uint32_t>(owned_.size());
  } else {
    owned_[line.owner - 1] = std::move(text);  // a line written again reuses its string
  }
  line.begin = 0;
  line.end = static_cast<std::uint32_t>(owned_[line.owner - 1].size());
}

const ProfileFile::Line* ProfileFile::FindKey(std::string_view section,
                                              std::string_view key) const {
  bool inSection = false;
  for (const Line& line : lines_) {
    if (line.kind == kSection) {
      inSection = EqualsNoCase(SectionName(line), section);
    } else if (inSection && line.kind == kKey && EqualsNoCase(KeyName(line), key)) {
      return &line;
    }
  }
  return nullptr;
}

std::int32_t ProfileFile::GetProfileInt(std::string_view section, std::string_view key,
                                        std::int32_t defaultValue) const {
  const Line* line = FindKey(section, key);
  if (line == nullptr) return defaultValue;
  std::string_view v = ValueOf(TextOf(*line), line->value);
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
  return ToUtf8(ValueOf(TextOf(*line), line->value));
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

  std::size_t target = lines_.size();  // the first section of the name
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.kind == kSection) {
      inSection = EqualsNoCase(SectionName(line), section);
      if (inSection && target == lines_.size()) target = i;
    } else if (inSection && line.kind == kKey && EqualsNoCase(KeyName(line), key)) {
      std::string text(TextOf(line).substr(0, line.value));
      text += EncodeText(encoded, &line);
      Own(line, std::move(text));
      return;
    }
  }

  Line added;
  added.kind = kKey;
  added.ending = NewLineEnding();
  added.value = static_cast<std::uint32_t>(key.size() + 1);
  std::string addedText;
  addedText.reserve(key.size() + 1 + encoded.size());
  addedText.append(key).append(1, '=').append(EncodeText(encoded, nullptr));
  Own(added, std::move(addedText));

  if (target == lines_.size()) {
    // A new section at the end of the file; the line before it gets its ending.
    if (!lines_.empty()) {
      Line& last = lines_.back();
      if (last.kind != kRun && last.ending == kNoEnding) {
        last.ending = NewLineEnding();
      } else if (last.kind == kRun && !TextOf(last).ends_with('\n')) {
        Line ending;
        Own(ending, std::string(NewLineEnding() == kCrLf ? "\r\n" : "\n"));
        lines_.push_back(ending);
      }
    }
    Line header;
    header.kind = kSection;
    header.ending = NewLineEnding();
    std::string headerText;
    headerText.reserve(section.size() + 2);
    headerText.append(1, '[').append(section).append(1, ']');
    Own(header, std::move(headerText));
    lines_.push_back(header);
    lines_.push_back(added);
    return;
  }

  // After the section's last key, so that comments and blank lines that close the section
  // stay where they are.
  std::size_t pos = target + 1;
  for (std::size_t i = target + 1; i < lines_.size() && lines_[i].kind != kSection; ++i) {
    if (lines_[i].kind == kKey) pos = i + 1;
  }
  Line& before = lines_[pos - 1];
  if (before.ending == kNoEnding) {
    before.ending = NewLineEnding();
    added.ending = kNoEnding;  // the file still ends without a line ending
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), added);
}

std::vector<std::pair<std::string, std::string>> ProfileFile::SectionEntries(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  std::unordered_set<std::string> seen;
  bool inSection = false;
  for (const Line& line : lines_) {
    if (line.kind == kSection) {
      inSection = EqualsNoCase(SectionName(line), section);
    } else if (inSection && line.kind == kKey) {
      const std::string_view key = KeyName(line);
      if (!seen.insert(LowerAscii(key)).second) continue;
      entries.emplace_back(std::string(key), ToUtf8(ValueOf(TextOf(line), line.value)));
    }
  }
  return entries;
}

void ProfileFile::WriteSection(std::string_view section,
                               const std::vector<std::pair<std::string, std::string>>& entries,
                               const std::function<bool(std::string_view key)>& owned) {
  if (!IsWritableName(section) || section.find(']') != std::string_view::npos) return;
  // The entries to write, by their folded key; a later duplicate among them is dropped.
  std::unordered_map<std::string, std::size_t> wanted;
  std::vector<bool> written(entries.size(), false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [key, value] = entries[i];
    const bool writable = IsWritableName(key) && key.find('=') == std::string::npos &&
                          key.front() != ';' && key.front() != '[' && !HasLineBreakOrNul(value);
    if (!writable || !wanted.emplace(LowerAscii(key), i).second) written[i] = true;
  }

  std::size_t first = lines_.size();  // the first section of the name
  bool inSection = false;
  std::vector<bool> drop(lines_.size(), false);
  bool dropping = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.kind == kSection) {
      inSection = EqualsNoCase(SectionName(line), section);
      if (inSection && first == lines_.size()) first = i;
      continue;
    }
    if (!inSection || line.kind != kKey) continue;
    const std::string_view key = KeyName(line);
    if (!owned(key)) continue;
    const auto it = wanted.find(LowerAscii(key));
    if (it == wanted.end() || written[it->second]) {
      drop[i] = true;
      dropping = true;
      continue;
    }
    written[it->second] = true;
    std::string text(TextOf(line).substr(0, line.value));
    text += EncodeText(EncodeValue(entries[it->second].second), &line);
    Own(line, std::move(text));
  }
  if (dropping) {
    // A dropped last line takes its lack of an ending to the line that is now last.
    if (drop.back() && lines_.back().ending == kNoEnding) {
      for (std::size_t i = lines_.size(); i-- > 0;) {
        if (drop[i]) continue;
        if (lines_[i].kind != kRun) lines_[i].ending = kNoEnding;
        break;
      }
    }
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (!drop[i]) kept.push_back(lines_[i]);
    }
    lines_ = std::move(kept);
    // The index of the first section moved with the lines dropped before it.
    if (first != drop.size()) {
      first -= static_cast<std::size_t>(std::count(drop.begin(), drop.begin() + first, true));
    } else {
      first = lines_.size();
    }
  }

  std::size_t next = 0;
  const auto nextUnwritten = [&]() {
    while (next < entries.size() && written[next]) ++next;
    return next < entries.size();
  };
  if (!nextUnwritten()) return;
  if (first == lines_.size()) {
    // No such section yet: the first entry makes it, at the end of the file.
    WriteProfileString(section, entries[next].first, entries[next].second);
    written[next] = true;
    first = lines_.size() - 2;
    if (!nextUnwritten()) return;
  }
  std::vector<Line> added;
  for (; next < entries.size(); ++next) {
    if (written[next]) continue;
    const auto& [key, value] = entries[next];
    const std::string encoded = EncodeValue(value);
    Line line;
    line.kind = kKey;
    line.ending = NewLineEnding();
    line.value = static_cast<std::uint32_t>(key.size() + 1);
    std::string text;
    text.reserve(key.size() + 1 + encoded.size());
    text.append(key).append(1, '=').append(EncodeText(encoded, nullptr));
    Own(line, std::move(text));
    added.push_back(line);
  }
  // After the section's last key, as WriteProfileString adds one.
  std::size_t pos = first + 1;
  for (std::size_t i = first + 1; i < lines_.size() && lines_[i].kind != kSection; ++i) {
    if (lines_[i].kind == kKey) pos = i + 1;
  }
  Line& before = lines_[pos - 1];
  if (before.ending == kNoEnding) {
    before.ending = NewLineEnding();
    added.back().ending = kNoEnding;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), added.begin(), added.end());
}

std::string ProfileFile::EncodeText(std::string_view value, const Line* replaced) const {
  if (!format_.cp932 || IsAscii(value)) return std::string(value);
  // A run of lines is looked at whole: it is ASCII, or valid UTF-8, exactly when each of
  // its lines is, as the line endings between them are ASCII.
  bool utf8 = false;
  bool shiftJis = false;
  for (const Line& line : lines_) {
    const std::string_view text = TextOf(line);
    if (&line == &lines_.front() && text.starts_with(kBom)) utf8 = true;
    if (&line == replaced || IsAscii(text)) continue;
    if (!IsValidUtf8(text)) {
      shiftJis = true;  // Shift-JIS: the file is a Windows file
      break;
    }
    utf8 = true;
  }
  if (utf8 && !shiftJis) return std::string(value);
  // Bytes that would read as UTF-8 (a few pairs of half-width katakana do) are not taken:
  // the reader would take them for UTF-8 and read another text.
  std::optional<std::string> sjis = EncodeCp932(value);
  if (!sjis || IsValidUtf8(*sjis)) return std::string(value);
  return std::move(*sjis);
}

std::string ProfileFile::Text() const {
  std::size_t size = 0;
  for (const Line& line : lines_) size += (line.end - line.begin) + Ending(line).size();
  std::string out;
  out.reserve(size);
  for (const Line& line : lines_) {
    out += TextOf(line);
    out += Ending(line);
  }
  return out;
}

bool ProfileFile::Save(const std::filesystem::path& path, std::error_code* error) const {
  return WriteFileAtomically(path, Text(), error);
}

}  // namespace quillaro
