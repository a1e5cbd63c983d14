// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/text_encoding.h"

#include <algorithm>
#include <cstdint>

#include "settings/cp932_table.h"

namespace quillaro {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Bytes from 0x80 up pass through unchanged, so no part of a multi-byte UTF-8 character is
// altered.
unsigned char Lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the rejection below,
    // as do stray continuation bytes and 0xF5 upwards.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      cp = b0 & 0x1F;
      min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      cp = b0 & 0x0F;
      min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      cp = b0 & 0x07;
      min = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps the reads below
    // inside the text.
    if (n - i < static_cast<std::size_t>(len)) return false;
    for (int k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
      cp = (cp << 6) | (b & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 yields 0, below its minimum of 0x800,
    // and F4 90 80 80 yields 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(len);
  }
  return true;
}

std::string DecodeCp932(std::string_view text) {
  std::string out;
  // A pair becomes at most three bytes, but a single byte can too, so this is an estimate and the
  // string may still grow.
  out.reserve(text.size() * 3 / 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if (cp932::IsLead(b)) {
      // A pair with no character gives one replacement for the lead byte and goes on at
      // the next byte, so a stray lead byte never swallows the character after it.
      std::uint16_t cp = 0;
      // A lead byte that ends the text has no partner, so cp stays 0 and a replacement is written.
      if (i + 1 < text.size()) {
        const auto t = static_cast<unsigned char>(text[i + 1]);
        if (cp932::IsTrail(t)) {
          // The table holds one row of kTrailCount entries per lead byte; an entry of 0 means no
          // character.
          cp = cp932::kDouble[cp932::LeadIndex(b) * cp932::kTrailCount + cp932::TrailIndex(t)];
        }
      }
      AppendUtf8(out, cp != 0 ? cp : kReplacement);
      i += cp != 0 ? 2 : 1;
    } else {
      const std::uint16_t cp = cp932::kSingle[b];
      AppendUtf8(out, cp != 0 ? cp : kReplacement);
      ++i;
    }
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  // UTF-8 is tested first, so bytes that are valid in both encodings are kept as UTF-8.
  if (IsValidUtf8(text)) return std::string(text);
  return DecodeCp932(text);
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = Lower(static_cast<unsigned char>(a[i]));
    const unsigned char cb = Lower(static_cast<unsigned char>(b[i]));
    // Letters compare by their lower-case values, so '_' (0x5F) sorts before 'B', taken as 0x62.
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// Taking the shortest form for each range keeps the output free of the overlong forms IsValidUtf8
// rejects.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For example, U+FFFD becomes EF BF BD.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace quillaro
