// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/names.h"

namespace quillaro {

const std::array<std::string_view, 4> g_MouseButtonNames = {
    "左クリック",
    "右クリック",
    "中央クリック",
    "ダブルクリック",
};

const std::array<std::string_view, 12> g_FunctionNames = {
    "下スクロール", "上スクロール", "切り取り", "コピー", "貼り付け",       "元に戻す",
    "やり直し",     "閉じる",       "最小化",   "最大化", "前のウィンドウ", "次のウィンドウ",
};

const std::array<std::string_view, 4> g_ScrollNames = {
    "3ライン",
    "6ライン",
    "9ライン",
    "1ページ",
};

// Indexed by virtual-key code. The keypad digits 0x60..0x69 share the digit row's names,
// and 0x0D is both Enter keys.
const std::array<std::string_view, kKeyNameCount> g_KeyNames = {
    "なし",             // 0x00
    "",                 // 0x01
    "",                 // 0x02
    "",                 // 0x03
    "",                 // 0x04
    "",                 // 0x05
    "",                 // 0x06
    "",                 // 0x07
    "Backspace",        // 0x08
    "Tab",              // 0x09
    "",                 // 0x0A
    "",                 // 0x0B
    "5(テンキー)",      // 0x0C
    "Enter(テンキー)",  // 0x0D
    "",                 // 0x0E
    "",                 // 0x0F
    "Shift",            // 0x10
    "Ctrl",             // 0x11
    "Alt",              // 0x12
    "Pause",            // 0x13
    "",                 // 0x14
    "",                 // 0x15
    "",                 // 0x16
    "",                 // 0x17
    "",                 // 0x18
    "",                 // 0x19
    "",                 // 0x1A
    "Escape",           // 0x1B
    "変換",             // 0x1C
    "無変換",           // 0x1D
    "",                 // 0x1E
    "",                 // 0x1F
    "スペース",         // 0x20
    "PageUp",           // 0x21
    "PageDown",         // 0x22
    "End",              // 0x23
    "Home",             // 0x24
    "←",                // 0x25
    "↑",                // 0x26
    "→",                // 0x27
    "↓",                // 0x28
    "",                 // 0x29
    "",                 // 0x2A
    "",                 // 0x2B
    "PrintScr",         // 0x2C
    "Insert",           // 0x2D
    "Delete",           // 0x2E
    "",                 // 0x2F
    "0",                // 0x30
    "1",                // 0x31
    "2",                // 0x32
    "3",                // 0x33
    "4",                // 0x34
    "5",                // 0x35
    "6",                // 0x36
    "7",                // 0x37
    "8",                // 0x38
    "9",                // 0x39
    "",                 // 0x3A
    "",                 // 0x3B
    "",                 // 0x3C
    "",                 // 0x3D
    "",                 // 0x3E
    "",                 // 0x3F
    "",                 // 0x40
    "A",                // 0x41
    "B",                // 0x42
    "C",                // 0x43
    "D",                // 0x44
    "E",                // 0x45
    "F",                // 0x46
    "G",                // 0x47
    "H",                // 0x48
    "I",                // 0x49
    "J",                // 0x4A
    "K",                // 0x4B
    "L",                // 0x4C
    "M",                // 0x4D
    "N",                // 0x4E
    "O",                // 0x4F
    "P",                // 0x50
    "Q",                // 0x51
    "R",                // 0x52
    "S",                // 0x53
    "T",                // 0x54
    "U",                // 0x55
    "V",                // 0x56
    "W",                // 0x57
    "X",                // 0x58
    "Y",                // 0x59
    "Z",                // 0x5A
    "Win(左)",          // 0x5B
    "Win(右)",          // 0x5C
    "メニュー",         // 0x5D
    "",                 // 0x5E
    "",                 // 0x5F
    "0",                // 0x60
    "1",                // 0x61
    "2",                // 0x62
    "3",                // 0x63
    "4",                // 0x64
    "5",                // 0x65
    "6",                // 0x66
    "7",                // 0x67
    "8",                // 0x68
    "9",                // 0x69
    "*",                // 0x6A
    "+",                // 0x6B
    "",                 // 0x6C
    "-",                // 0x6D
    "",                 // 0x6E
    "/",                // 0x6F
    "F1",               // 0x70
    "F2",               // 0x71
    "F3",               // 0x72
    "F4",               // 0x73
    "F5",               // 0x74
    "F6",               // 0x75
    "F7",               // 0x76
    "F8",               // 0x77
    "F9",               // 0x78
    "F10",              // 0x79
    "F11",              // 0x7A
    "F12",              // 0x7B
    "",                 // 0x7C
    "",                 // 0x7D
    "",                 // 0x7E
    "",                 // 0x7F
    "",                 // 0x80
    "",                 // 0x81
    "",                 // 0x82
    "",                 // 0x83
    "",                 // 0x84
    "",                 // 0x85
    "",                 // 0x86
    "",                 // 0x87
    "",                 // 0x88
    "",                 // 0x89
    "",                 // 0x8A
    "",                 // 0x8B
    "",                 // 0x8C
    "",                 // 0x8D
    "",                 // 0x8E
    "",                 // 0x8F
    "NumLock",          // 0x90
    "ScrollLock",       // 0x91
    "",                 // 0x92
    "",                 // 0x93
    "",                 // 0x94
    "",                 // 0x95
    "",                 // 0x96
    "",                 // 0x97
    "",                 // 0x98
    "",                 // 0x99
    "",                 // 0x9A
    "",                 // 0x9B
    "",                 // 0x9C
    "",                 // 0x9D
    "",                 // 0x9E
    "",                 // 0x9F
    "",                 // 0xA0
    "",                 // 0xA1
    "",                 // 0xA2
    "",                 // 0xA3
    "",                 // 0xA4
    "",                 // 0xA5
    "",                 // 0xA6
    "",                 // 0xA7
    "",                 // 0xA8
    "",                 // 0xA9
    "",                 // 0xAA
    "",                 // 0xAB
    "",                 // 0xAC
    "",                 // 0xAD
    "",                 // 0xAE
    "",                 // 0xAF
    "",                 // 0xB0
    "",                 // 0xB1
    "",                 // 0xB2
    "",                 // 0xB3
    "",                 // 0xB4
    "",                 // 0xB5
    "",                 // 0xB6
    "",                 // 0xB7
    "",                 // 0xB8
    "",                 // 0xB9
    ":",                // 0xBA
    ";",                // 0xBB
    ",",                // 0xBC
    "-",                // 0xBD
    ".",                // 0xBE
    "/",                // 0xBF
    "@",                // 0xC0
    "",                 // 0xC1
    "",                 // 0xC2
    "",                 // 0xC3
    "",                 // 0xC4
    "",                 // 0xC5
    "",                 // 0xC6
    "",                 // 0xC7
    "",                 // 0xC8
    "",                 // 0xC9
    "",                 // 0xCA
    "",                 // 0xCB
    "",                 // 0xCC
    "",                 // 0xCD
    "",                 // 0xCE
    "",                 // 0xCF
    "",                 // 0xD0
    "",                 // 0xD1
    "",                 // 0xD2
    "",                 // 0xD3
    "",                 // 0xD4
    "",                 // 0xD5
    "",                 // 0xD6
    "",                 // 0xD7
    "",                 // 0xD8
    "",                 // 0xD9
    "",                 // 0xDA
    "[",                // 0xDB
    "|",                // 0xDC
    "]",                // 0xDD
    "^",                // 0xDE
    "",                 // 0xDF
    "",                 // 0xE0
    "",                 // 0xE1
    "\\",               // 0xE2
    "",                 // 0xE3
    "",                 // 0xE4
    "",                 // 0xE5
    "",                 // 0xE6
    "",                 // 0xE7
    "",                 // 0xE8
    "",                 // 0xE9
    "",                 // 0xEA
    "",                 // 0xEB
    "",                 // 0xEC
    "",                 // 0xED
    "",                 // 0xEE
    "",                 // 0xEF
    "CapsLock",         // 0xF0
    "",                 // 0xF1
    "ひらがな",         // 0xF2
    "半角",             // 0xF3
};

namespace {

template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, int value,
                       std::string_view outside) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return outside;
  return table[static_cast<std::size_t>(value)];
}

}  // namespace

std::string_view MouseButtonName(int value) {
  return Entry(g_MouseButtonNames, value, kUnknownValueText);
}

std::string_view FunctionName(int value) {
  return Entry(g_FunctionNames, value, kUnknownValueText);
}

std::string_view ScrollName(int value) {
  return Entry(g_ScrollNames, value, kUnknownValueText);
}

std::string_view KeyName(int code) {
  return Entry(g_KeyNames, code, "");
}

std::string_view GetKeyDisplayName(int code) {
  return code == 0 ? kTypeKeyText : KeyName(code);
}

}  // namespace quillaro
