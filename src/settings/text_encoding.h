// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Text in the program is UTF-8. Settings files written on a Japanese Windows system hold
// names in code page 932 (Shift-JIS); those are recognised by not being valid UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillaro {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Appends one code point (at most U+10FFFF) encoded as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t cp);

// The code point of valid UTF-8 at `text[i]` (i < text.size()), `i` moved past it; nullopt,
// with `i` left alone, where the bytes there are not valid UTF-8 (an overlong form, a
// surrogate, beyond U+10FFFF, a sequence cut short). The one decoder of UTF-8.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& i);

// Decodes code page 932 to UTF-8. A byte or byte pair with no character becomes U+FFFD.
std::string DecodeCp932(std::string_view text);

// Encodes UTF-8 text in code page 932 as a Japanese Windows system does. Where several
// byte pairs decode to one character, the first in byte order is taken, with NEC's copy of
// IBM's extensions (lead bytes 0xED and 0xEE) after all others. Empty when the text is not
// valid UTF-8 or holds a character that code page 932 does not have (an emoji, U+00A5).
std::optional<std::string> EncodeCp932(std::string_view utf8);

// The text itself when it is valid UTF-8, else its code page 932 decoding.
std::string ToUtf8(std::string_view text);

// Orders two texts byte by byte (bytes unsigned) after lowering ASCII A-Z, with no locale,
// so the order is the same on every system and for text that is not UTF-8; a text sorts
// before the longer texts it begins. Negative, 0 or positive as `a` sorts before, with or
// after `b`.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace quillaro
