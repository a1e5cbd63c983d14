// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/path_text.h"

#include <cstdint>

#include "settings/text_encoding.h"

namespace quillaro {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

// Converts between the program's UTF-8 text and paths, and measures file names. Outside Windows
// the bytes pass through unchanged and are counted as they are. On Windows text goes through
// ToUtf8 before WidenValidUtf8, which decodes without checking; FileNameUnits counts the same
// converted text, so the length agrees with the path that Utf8ToPath makes.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// UTF-16 of text that is valid UTF-8.
std::wstring WidenValidUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint32_t cp = *NextUtf8(text, i);
    if (cp < 0x10000) {
      out += static_cast<wchar_t>(cp);
    } else {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  return out;
}

std::string NarrowUtf16(const std::wstring& text) {
  std::string out;
  // Three bytes per unit is the most needed: a surrogate pair is two units but only four bytes.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<std::uint32_t>(static_cast<std::uint16_t>(text[i]));
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
      const auto v = static_cast<std::uint32_t>(static_cast<std::uint16_t>(text[i + 1]));
      if (v >= 0xDC00 && v <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
  }
  return out;
}

#endif

}  // namespace

fs::path Utf8ToPath(std::string_view text) {
#ifdef _WIN32
  return fs::path(WidenValidUtf8(ToUtf8(text)));
#else
  return fs::path(fs::path::string_type(text));
#endif
}

std::string PathToUtf8(const fs::path& path) {
#ifdef _WIN32
  return NarrowUtf16(path.native());
#else
  return path.native();
#endif
}

std::size_t FileNameUnits(std::string_view utf8Name) {
#ifdef _WIN32
  // One unit per code point, two for those beyond the Basic Multilingual Plane (four
  // bytes in UTF-8); text that is not UTF-8 counts as its Shift-JIS reading.
  const std::string text = ToUtf8(utf8Name);
  std::size_t units = 0;
  for (const char c : text) {
    // Only the first byte of each code point counts, so a two-byte letter adds 1 and a four-byte
    // character adds 2.
    if (IsContinuation(c)) continue;
    units += (static_cast<unsigned char>(c) >= 0xF0) ? 2 : 1;
  }
  return units;
#else
  return utf8Name.size();
#endif
}

}  // namespace quillaro
