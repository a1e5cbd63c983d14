// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Paths and the text that names them. Text in the program is UTF-8; a path holds the file
// system's own names: UTF-16 on Windows, bytes elsewhere, kept exactly as they are (a
// name made of Shift-JIS bytes stays those bytes). Every path made from text and every
// text made from a path goes through this pair: on Windows std::filesystem::path's
// narrow-string forms read and write the bytes in the ANSI code page, not UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillaro {

// The path that the text names. On Windows, text that is not valid UTF-8 is read as
// Shift-JIS, like every other text of the settings; elsewhere the bytes are the path.
std::filesystem::path Utf8ToPath(std::string_view text);

// The text of a path. On Windows the UTF-16 names as UTF-8 (an unpaired surrogate, which
// no text can hold, becomes U+FFFD); elsewhere the path's bytes, which need not be UTF-8.
std::string PathToUtf8(const std::filesystem::path& path);

// The longest file name (one folder entry) the file system takes, counted as it counts:
// UTF-16 code units on Windows, bytes elsewhere.
inline constexpr std::size_t kMaxFileNameUnits = 255;

// The length of a UTF-8 file name in the file system's units (see above).
std::size_t FileNameUnits(std::string_view utf8Name);

}  // namespace quillaro
