// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/keymap/keymap.h"

#include <algorithm>
#include <array>
#include <vector>

#include <linux/input-event-codes.h>

namespace quillaro::keymap {
namespace {

// Translates between Windows virtual keys and Linux key codes, with the scan code and extended
// flag of each keystroke, by searching two constant tables. FromVirtualKey uses the forward table
// alone, while FromLinuxCode tries the overrides first and then the forward table. A round trip
// can therefore end on another key value: 0xA0 gives KEY_LEFTSHIFT, which comes back as 0x10. A
// key found in neither table gives nullopt. EditCommandShortcut uses no table and names its chords
// in virtual keys.
struct Entry {
  std::uint8_t vk;
  int linuxCode;
  // A scan code can serve two keys, which the extended flag tells apart: 0x1D is left Ctrl without
  // it and right Ctrl with it.
  std::uint8_t scan;
  bool extended;
};

// Forward table: virtual key -> physical key. Where several keys share a virtual key
// (left and right Shift), the left one is listed and pressed.
constexpr Entry kForward[] = {
    {0x08, KEY_BACKSPACE, 0x0E, false},
    {0x09, KEY_TAB, 0x0F, false},
    {0x0C, KEY_KP5, 0x4C, false},  // Clear: keypad 5 without NumLock
    {0x0D, KEY_ENTER, 0x1C, false},
    {0x10, KEY_LEFTSHIFT, 0x2A, false},  // Shift (left)
    {0x11, KEY_LEFTCTRL, 0x1D, false},   // Ctrl (left)
    {0x12, KEY_LEFTALT, 0x38, false},    // Alt (left)
    {0x13, KEY_PAUSE, 0x45, false},
    {0x14, KEY_CAPSLOCK, 0x3A, false},
    {0x19, KEY_ZENKAKUHANKAKU, 0x29, false},  // Kanji: the hankaku/zenkaku key
    {0x1B, KEY_ESC, 0x01, false},
    {0x1C, KEY_HENKAN, 0x79, false},
    {0x1D, KEY_MUHENKAN, 0x7B, false},
    {0x20, KEY_SPACE, 0x39, false},
    {0x21, KEY_PAGEUP, 0x49, true},
    {0x22, KEY_PAGEDOWN, 0x51, true},
    {0x23, KEY_END, 0x4F, true},
    {0x24, KEY_HOME, 0x47, true},
    {0x25, KEY_LEFT, 0x4B, true},
    {0x26, KEY_UP, 0x48, true},
    {0x27, KEY_RIGHT, 0x4D, true},
    {0x28, KEY_DOWN, 0x50, true},
    {0x2C, KEY_SYSRQ, 0x37, true},  // Print Screen
    {0x2D, KEY_INSERT, 0x52, true},
    {0x2E, KEY_DELETE, 0x53, true},
    {0x30, KEY_0, 0x0B, false},
    {0x31, KEY_1, 0x02, false},
    {0x32, KEY_2, 0x03, false},
    {0x33, KEY_3, 0x04, false},
    {0x34, KEY_4, 0x05, false},
    {0x35, KEY_5, 0x06, false},
    {0x36, KEY_6, 0x07, false},
    {0x37, KEY_7, 0x08, false},
    {0x38, KEY_8, 0x09, false},
    {0x39, KEY_9, 0x0A, false},
    {0x41, KEY_A, 0x1E, false},
    {0x42, KEY_B, 0x30, false},
    {0x43, KEY_C, 0x2E, false},
    {0x44, KEY_D, 0x20, false},
    {0x45, KEY_E, 0x12, false},
    {0x46, KEY_F, 0x21, false},
    {0x47, KEY_G, 0x22, false},
    {0x48, KEY_H, 0x23, false},
    {0x49, KEY_I, 0x17, false},
    {0x4A, KEY_J, 0x24, false},
    {0x4B, KEY_K, 0x25, false},
    {0x4C, KEY_L, 0x26, false},
    {0x4D, KEY_M, 0x32, false},
    {0x4E, KEY_N, 0x31, false},
    {0x4F, KEY_O, 0x18, false},
    {0x50, KEY_P, 0x19, false},
    {0x51, KEY_Q, 0x10, false},
    {0x52, KEY_R, 0x13, false},
    {0x53, KEY_S, 0x1F, false},
    {0x54, KEY_T, 0x14, false},
    {0x55, KEY_U, 0x16, false},
    {0x56, KEY_V, 0x2F, false},
    {0x57, KEY_W, 0x11, false},
    {0x58, KEY_X, 0x2D, false},
    {0x59, KEY_Y, 0x15, false},
    {0x5A, KEY_Z, 0x2C, false},
    {0x5B, KEY_LEFTMETA, 0x5B, true},   // left Windows key
    {0x5C, KEY_RIGHTMETA, 0x5C, true},  // right Windows key
    {0x5D, KEY_COMPOSE, 0x5D, true},    // Menu
    {0x60, KEY_KP0, 0x52, false},
    {0x61, KEY_KP1, 0x4F, false},
    {0x62, KEY_KP2, 0x50, false},
    {0x63, KEY_KP3, 0x51, false},
    {0x64, KEY_KP4, 0x4B, false},
    {0x65, KEY_KP5, 0x4C, false},
    {0x66, KEY_KP6, 0x4D, false},
    {0x67, KEY_KP7, 0x47, false},
    {0x68, KEY_KP8, 0x48, false},
    {0x69, KEY_KP9, 0x49, false},
    {0x6A, KEY_KPASTERISK, 0x37, false},
    {0x6B, KEY_KPPLUS, 0x4E, false},
    {0x6D, KEY_KPMINUS, 0x4A, false},
    {0x6E, KEY_KPDOT, 0x53, false},
    {0x6F, KEY_KPSLASH, 0x35, true},
    {0x70, KEY_F1, 0x3B, false},
    {0x71, KEY_F2, 0x3C, false},
    {0x72, KEY_F3, 0x3D, false},
    {0x73, KEY_F4, 0x3E, false},
    {0x74, KEY_F5, 0x3F, false},
    {0x75, KEY_F6, 0x40, false},
    {0x76, KEY_F7, 0x41, false},
    {0x77, KEY_F8, 0x42, false},
    {0x78, KEY_F9, 0x43, false},
    {0x79, KEY_F10, 0x44, false},
    {0x7A, KEY_F11, 0x57, false},
    {0x7B, KEY_F12, 0x58, false},
    {0x7C, KEY_F13, 0x64, false},
    {0x7D, KEY_F14, 0x65, false},
    {0x7E, KEY_F15, 0x66, false},
    {0x7F, KEY_F16, 0x67, false},
    {0x80, KEY_F17, 0x68, false},
    {0x81, KEY_F18, 0x69, false},
    {0x82, KEY_F19, 0x6A, false},
    {0x83, KEY_F20, 0x6B, false},
    {0x84, KEY_F21, 0x6C, false},
    {0x85, KEY_F22, 0x6D, false},
    {0x86, KEY_F23, 0x6E, false},
    {0x87, KEY_F24, 0x76, false},
    {0x90, KEY_NUMLOCK, 0x45, false},
    {0x91, KEY_SCROLLLOCK, 0x46, false},
    {0xA0, KEY_LEFTSHIFT, 0x2A, false},
    {0xA1, KEY_RIGHTSHIFT, 0x36, false},
    {0xA2, KEY_LEFTCTRL, 0x1D, false},
    {0xA3, KEY_RIGHTCTRL, 0x1D, true},
    {0xA4, KEY_LEFTALT, 0x38, false},
    {0xA5, KEY_RIGHTALT, 0x38, true},
    {0xAD, KEY_MUTE, 0x20, true},
    {0xAE, KEY_VOLUMEDOWN, 0x2E, true},
    {0xAF, KEY_VOLUMEUP, 0x30, true},
    {0xB0, KEY_NEXTSONG, 0x19, true},
    {0xB1, KEY_PREVIOUSSONG, 0x10, true},
    {0xB2, KEY_STOPCD, 0x24, true},
    {0xB3, KEY_PLAYPAUSE, 0x22, true},
    {0xBA, KEY_APOSTROPHE, 0x28, false},        // ":" (right of ";" on the Japanese layout)
    {0xBB, KEY_SEMICOLON, 0x27, false},         // ";"
    {0xBC, KEY_COMMA, 0x33, false},             // ","
    {0xBD, KEY_MINUS, 0x0C, false},             // "-"
    {0xBE, KEY_DOT, 0x34, false},               // "."
    {0xBF, KEY_SLASH, 0x35, false},             // "/"
    {0xC0, KEY_LEFTBRACE, 0x1A, false},         // "@"
    {0xDB, KEY_RIGHTBRACE, 0x1B, false},        // "["
    {0xDC, KEY_YEN, 0x7D, false},               // "|" (the yen key)
    {0xDD, KEY_BACKSLASH, 0x2B, false},         // "]"
    {0xDE, KEY_EQUAL, 0x0D, false},             // "^"
    {0xE2, KEY_RO, 0x73, false},                // "\" (the ro key)
    {0xF0, KEY_CAPSLOCK, 0x3A, false},          // eisuu / CapsLock
    {0xF2, KEY_KATAKANAHIRAGANA, 0x70, false},  // katakana/hiragana
    {0xF3, KEY_ZENKAKUHANKAKU, 0x29, false},    // hankaku/zenkaku
    {0xF4, KEY_ZENKAKUHANKAKU, 0x29, false},    // zenkaku (same key, other state)
};

// Reverse choices where the forward table has several virtual keys for one physical key,
// or where the keystroke differs from the forward entry.
struct Reverse {
  // The search key. The first matching row wins, so a second row for the same code would have no
  // effect.
  int linuxCode;
  std::uint8_t vk;
  std::uint8_t scan;
  bool extended;
};
// Some rows change what the forward table alone would give: KEY_RIGHTSHIFT would come back as
// 0xA1, KEY_CAPSLOCK as 0x14, KEY_ZENKAKUHANKAKU as 0x19 and KEY_KP5 as 0x0C. The rows for left
// Shift, Ctrl and Alt agree with the first forward match and keep the result independent of the
// table's order. KEY_KPENTER has no forward row at all, so without its row here it would not be
// translated.
constexpr Reverse kReverseOverrides[] = {
    {KEY_LEFTSHIFT, 0x10, 0x2A, false},       // left Shift -> Shift
    {KEY_RIGHTSHIFT, 0x10, 0x36, false},      // right Shift -> Shift
    {KEY_LEFTCTRL, 0x11, 0x1D, false},        // left Ctrl -> Ctrl
    {KEY_RIGHTCTRL, 0x11, 0x1D, true},        // right Ctrl -> Ctrl
    {KEY_LEFTALT, 0x12, 0x38, false},         // left Alt -> Alt
    {KEY_RIGHTALT, 0x12, 0x38, true},         // right Alt -> Alt
    {KEY_KPENTER, 0x0D, 0x1C, true},          // keypad Enter -> Enter
    {KEY_CAPSLOCK, 0xF0, 0x3A, false},        // the Japanese layout's eisuu/CapsLock key
    {KEY_ZENKAKUHANKAKU, 0xF3, 0x29, false},  // hankaku/zenkaku
    {KEY_KP5, 0x65, 0x4C, false},             // keypad 5 (NumLock assumed on)
};

// A virtual key stands in kForward at most once, so the order of the rows does not matter to this
// search. It does matter to FromLinuxCode, where one physical key can have several rows.
std::optional<Entry> FindForward(std::uint8_t vk) {
  for (const Entry& e : kForward) {
    if (e.vk == vk) return e;
  }
  // Reached for a gap in the table, such as 0x6C.
  return std::nullopt;
}

// Collects the codes from kForward only, so the result holds the keys that FromVirtualKey can
// return. KEY_KPENTER, which occurs only among the overrides, is not in it.
std::vector<int> BuildAllCodes() {
  std::vector<int> codes;
  for (const Entry& e : kForward) codes.push_back(e.linuxCode);
  // Sorted first because std::unique drops only equal neighbours. KEY_ZENKAKUHANKAKU, listed under
  // 0x19, 0xF3 and 0xF4, ends up in the result once.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

}  // namespace

std::optional<PhysicalKey> FromVirtualKey(std::uint8_t vk) {
  // Virtual keys that share a physical key give the same answer: 0x11 and 0xA2 both yield
  // KEY_LEFTCTRL with scan code 0x1D, while 0xA3 yields KEY_RIGHTCTRL with the same scan code,
  // extended.
  if (auto e = FindForward(vk)) return PhysicalKey{e->linuxCode, e->scan, e->extended};
  return std::nullopt;
}

std::optional<VirtualKey> FromLinuxCode(int linuxCode) {
  // The overrides have to be searched before the forward table, or its first row for the code
  // would win: KEY_KP5 would turn into Clear (0x0C) instead of keypad 5 (0x65).
  for (const Reverse& r : kReverseOverrides) {
    if (r.linuxCode == linuxCode) return VirtualKey{r.vk, r.scan, r.extended};
  }
  // Every code that kForward lists more than once has an override, so its order decides nothing
  // here at present. A new duplicate without an override would come back as whichever row stands
  // first.
  for (const Entry& e : kForward) {
    if (e.linuxCode == linuxCode) return VirtualKey{e.vk, e.scan, e.extended};
  }
  return std::nullopt;
}

std::optional<Chord> EditCommandShortcut(WindowCommand command) {
  // The same value that kForward maps to the left Ctrl key.
  constexpr std::uint8_t kVkControl = 0x11;
  switch (command) {
    case WindowCommand::kCut:
      // The virtual keys of letters equal their capital ASCII codes, so 'X' is 0x58. A small 'x'
      // would be 0x78, which is F9.
      return Chord{kVkControl, 'X'};
    case WindowCommand::kCopy:
      return Chord{kVkControl, 'C'};
    case WindowCommand::kPaste:
      return Chord{kVkControl, 'V'};
    case WindowCommand::kUndo:
      return Chord{kVkControl, 'Z'};
    case WindowCommand::kRedo:
      return Chord{kVkControl, 'Y'};
    // These commands have no editing chord and fall through to nullopt. They are named instead of
    // caught by a default, so a compiler can warn when a new command is not handled.
    case WindowCommand::kClose:
    case WindowCommand::kMinimize:
    case WindowCommand::kMaximize:
      break;
  }
  return std::nullopt;
}

std::span<const int> AllLinuxCodes() {
  // The span owns nothing, so the vector has to outlive the call. As a function static it is built
  // once, on the first call, even if several threads arrive together, and is not changed
  // afterwards.
  static const std::vector<int> codes = BuildAllCodes();
  return codes;
}

}  // namespace quillaro::keymap
