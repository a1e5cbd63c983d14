// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The constant texts under which the user interface shows the records' numbers.
#pragma once

#include <array>
#include <string_view>

namespace quillaro {

inline constexpr int kKeyNameCount = 244;  // codes 0x00..0xF3

extern const std::array<std::string_view, 4> g_MouseButtonNames;
extern const std::array<std::string_view, 12> g_FunctionNames;
extern const std::array<std::string_view, 4> g_ScrollNames;
extern const std::array<std::string_view, kKeyNameCount> g_KeyNames;

inline constexpr std::string_view kNoneText = "なし";
inline constexpr std::string_view kNoOptionText = "ｵﾌﾟｼｮﾝなし";
inline constexpr std::string_view kTypeKeyText = "ボックス内でキーをタイプしてください";
// What a row shows for a stored value that no table names.
inline constexpr std::string_view kUnknownValueText = "?";

// The entry at the value's position; kUnknownValueText outside the list.
std::string_view MouseButtonName(int value);
std::string_view FunctionName(int value);
std::string_view ScrollName(int value);
// The key table's entry; "" for codes beyond the table (0xF4..0xFF) and outside 0..255.
std::string_view KeyName(int code);
// The key box's text: kTypeKeyText for code 0, else KeyName.
std::string_view GetKeyDisplayName(int code);

}  // namespace quillaro
