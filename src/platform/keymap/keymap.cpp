#include "platform/keymap/keymap.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quillaro::keymap {
namespace {

struct Entry {
  std::uint8_t vk;
  int linuxCode;
  std::uint8_t scan;
  bool extended;
};

// Forward table: virtual key -> physical key. Where several keys share a virtual key
// (left and right Shift), the left one is listed and pressed.
constexpr Entry kForward[] = {
    {0x08, 14, 0x0E, false},   // Backspace
    {0x09, 15, 0x0F, false},   // Tab
    {0x0C, 76, 0x4C, false},   // Clear: keypad 5 without NumLock
    {0x0D, 28, 0x1C, false},   // Enter
    {0x10, 42, 0x2A, false},   // Shift (left)
    {0x11, 29, 0x1D, false},   // Ctrl (left)
    {0x12, 56, 0x38, false},   // Alt (left)
    {0x13, 119, 0x45, false},  // Pause
    {0x14, 58, 0x3A, false},   // Caps Lock
    {0x19, 85, 0x29, false},   // Kanji: the hankaku/zenkaku key
    {0x1B, 1, 0x01, false},    // Esc
    {0x1C, 92, 0x79, false},   // henkan
    {0x1D, 94, 0x7B, false},   // muhenkan
    {0x20, 57, 0x39, false},   // Space
    {0x21, 104, 0x49, true},   // Page Up
    {0x22, 109, 0x51, true},   // Page Down
    {0x23, 107, 0x4F, true},   // End
    {0x24, 102, 0x47, true},   // Home
    {0x25, 105, 0x4B, true},   // Left
    {0x26, 103, 0x48, true},   // Up
    {0x27, 106, 0x4D, true},   // Right
    {0x28, 108, 0x50, true},   // Down
    {0x2C, 99, 0x37, true},    // Print Screen
    {0x2D, 110, 0x52, true},   // Insert
    {0x2E, 111, 0x53, true},   // Delete
    {0x30, 11, 0x0B, false},   // 0
    {0x31, 2, 0x02, false},    // 1
    {0x32, 3, 0x03, false},    // 2
    {0x33, 4, 0x04, false},    // 3
    {0x34, 5, 0x05, false},    // 4
    {0x35, 6, 0x06, false},    // 5
    {0x36, 7, 0x07, false},    // 6
    {0x37, 8, 0x08, false},    // 7
    {0x38, 9, 0x09, false},    // 8
    {0x39, 10, 0x0A, false},   // 9
    {0x41, 30, 0x1E, false},   // A
    {0x42, 48, 0x30, false},   // B
    {0x43, 46, 0x2E, false},   // C
    {0x44, 32, 0x20, false},   // D
    {0x45, 18, 0x12, false},   // E
    {0x46, 33, 0x21, false},   // F
    {0x47, 34, 0x22, false},   // G
    {0x48, 35, 0x23, false},   // H
    {0x49, 23, 0x17, false},   // I
    {0x4A, 36, 0x24, false},   // J
    {0x4B, 37, 0x25, false},   // K
    {0x4C, 38, 0x26, false},   // L
    {0x4D, 50, 0x32, false},   // M
    {0x4E, 49, 0x31, false},   // N
    {0x4F, 24, 0x18, false},   // O
    {0x50, 25, 0x19, false},   // P
    {0x51, 16, 0x10, false},   // Q
    {0x52, 19, 0x13, false},   // R
    {0x53, 31, 0x1F, false},   // S
    {0x54, 20, 0x14, false},   // T
    {0x55, 22, 0x16, false},   // U
    {0x56, 47, 0x2F, false},   // V
    {0x57, 17, 0x11, false},   // W
    {0x58, 45, 0x2D, false},   // X
    {0x59, 21, 0x15, false},   // Y
    {0x5A, 44, 0x2C, false},   // Z
    {0x5B, 125, 0x5B, true},   // left Windows key
    {0x5C, 126, 0x5C, true},   // right Windows key
    {0x5D, 127, 0x5D, true},   // Menu
    {0x60, 82, 0x52, false},   // keypad 0
    {0x61, 79, 0x4F, false},   // keypad 1
    {0x62, 80, 0x50, false},   // keypad 2
    {0x63, 81, 0x51, false},   // keypad 3
    {0x64, 75, 0x4B, false},   // keypad 4
    {0x65, 76, 0x4C, false},   // keypad 5
    {0x66, 77, 0x4D, false},   // keypad 6
    {0x67, 71, 0x47, false},   // keypad 7
    {0x68, 72, 0x48, false},   // keypad 8
    {0x69, 73, 0x49, false},   // keypad 9
    {0x6A, 55, 0x37, false},   // keypad *
    {0x6B, 78, 0x4E, false},   // keypad +
    {0x6D, 74, 0x4A, false},   // keypad -
    {0x6E, 83, 0x53, false},   // keypad .
    {0x6F, 98, 0x35, true},    // keypad /
    {0x70, 59, 0x3B, false},   // F1
    {0x71, 60, 0x3C, false},   // F2
    {0x72, 61, 0x3D, false},   // F3
    {0x73, 62, 0x3E, false},   // F4
    {0x74, 63, 0x3F, false},   // F5
    {0x75, 64, 0x40, false},   // F6
    {0x76, 65, 0x41, false},   // F7
    {0x77, 66, 0x42, false},   // F8
    {0x78, 67, 0x43, false},   // F9
    {0x79, 68, 0x44, false},   // F10
    {0x7A, 87, 0x57, false},   // F11
    {0x7B, 88, 0x58, false},   // F12
    {0x7C, 183, 0x64, false},  // F13
    {0x7D, 184, 0x65, false},  // F14
    {0x7E, 185, 0x66, false},  // F15
    {0x7F, 186, 0x67, false},  // F16
    {0x80, 187, 0x68, false},  // F17
    {0x81, 188, 0x69, false},  // F18
    {0x82, 189, 0x6A, false},  // F19
    {0x83, 190, 0x6B, false},  // F20
    {0x84, 191, 0x6C, false},  // F21
    {0x85, 192, 0x6D, false},  // F22
    {0x86, 193, 0x6E, false},  // F23
    {0x87, 194, 0x76, false},  // F24
    {0x90, 69, 0x45, false},   // Num Lock
    {0x91, 70, 0x46, false},   // Scroll Lock
    {0xA0, 42, 0x2A, false},   // left Shift
    {0xA1, 54, 0x36, false},   // right Shift
    {0xA2, 29, 0x1D, false},   // left Ctrl
    {0xA3, 97, 0x1D, true},    // right Ctrl
    {0xA4, 56, 0x38, false},   // left Alt
    {0xA5, 100, 0x38, true},   // right Alt
    {0xAD, 113, 0x20, true},   // volume mute
    {0xAE, 114, 0x2E, true},   // volume down
    {0xAF, 115, 0x30, true},   // volume up
    {0xB0, 163, 0x19, true},   // next track
    {0xB1, 165, 0x10, true},   // previous track
    {0xB2, 166, 0x24, true},   // stop
    {0xB3, 164, 0x22, true},   // play/pause
    {0xBA, 40, 0x28, false},   // ":" (right of ";" on the Japanese layout)
    {0xBB, 39, 0x27, false},   // ";"
    {0xBC, 51, 0x33, false},   // ","
    {0xBD, 12, 0x0C, false},   // "-"
    {0xBE, 52, 0x34, false},   // "."
    {0xBF, 53, 0x35, false},   // "/"
    {0xC0, 26, 0x1A, false},   // "@"
    {0xDB, 27, 0x1B, false},   // "["
    {0xDC, 124, 0x7D, false},  // "|" (the yen key)
    {0xDD, 43, 0x2B, false},   // "]"
    {0xDE, 13, 0x0D, false},   // "^"
    {0xE2, 89, 0x73, false},   // "\" (the ro key)
    {0xF0, 58, 0x3A, false},   // eisuu / CapsLock
    {0xF2, 93, 0x70, false},   // katakana/hiragana
    {0xF3, 85, 0x29, false},   // hankaku/zenkaku
    {0xF4, 85, 0x29, false},   // zenkaku (same key, other state)
};

// Reverse choices where the forward table has several virtual keys for one physical key,
// or where the keystroke differs from the forward entry.
struct Reverse {
  int linuxCode;
  std::uint8_t vk;
  std::uint8_t scan;
  bool extended;
};
constexpr Reverse kReverseOverrides[] = {
    {42, 0x10, 0x2A, false},  // left Shift -> Shift
    {54, 0x10, 0x36, false},  // right Shift -> Shift
    {29, 0x11, 0x1D, false},  // left Ctrl -> Ctrl
    {97, 0x11, 0x1D, true},   // right Ctrl -> Ctrl
    {56, 0x12, 0x38, false},  // left Alt -> Alt
    {100, 0x12, 0x38, true},  // right Alt -> Alt
    {96, 0x0D, 0x1C, true},   // keypad Enter -> Enter
    {58, 0xF0, 0x3A, false},  // the Japanese layout's eisuu/CapsLock key
    {85, 0xF3, 0x29, false},  // hankaku/zenkaku
    {76, 0x65, 0x4C, false},  // keypad 5 (NumLock assumed on)
};

std::optional<Entry> FindForward(std::uint8_t vk) {
  for (const Entry& e : kForward) {
    if (e.vk == vk) return e;
  }
  return std::nullopt;
}

std::vector<int> BuildAllCodes() {
  std::vector<int> codes;
  for (const Entry& e : kForward) codes.push_back(e.linuxCode);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

}  // namespace

std::optional<PhysicalKey> FromVirtualKey(std::uint8_t vk) {
  if (auto e = FindForward(vk)) return PhysicalKey{e->linuxCode, e->scan, e->extended};
  return std::nullopt;
}

std::optional<VirtualKey> FromLinuxCode(int linuxCode) {
  for (const Reverse& r : kReverseOverrides) {
    if (r.linuxCode == linuxCode) return VirtualKey{r.vk, r.scan, r.extended};
  }
  for (const Entry& e : kForward) {
    if (e.linuxCode == linuxCode) return VirtualKey{e.vk, e.scan, e.extended};
  }
  return std::nullopt;
}

std::optional<Chord> EditCommandShortcut(WindowCommand command) {
  constexpr std::uint8_t kVkControl = 0x11;
  switch (command) {
    case WindowCommand::kCut:
      return Chord{kVkControl, 'X'};
    case WindowCommand::kCopy:
      return Chord{kVkControl, 'C'};
    case WindowCommand::kPaste:
      return Chord{kVkControl, 'V'};
    case WindowCommand::kUndo:
      return Chord{kVkControl, 'Z'};
    case WindowCommand::kRedo:
      return Chord{kVkControl, 'Y'};
    case WindowCommand::kClose:
    case WindowCommand::kMinimize:
    case WindowCommand::kMaximize:
      break;
  }
  return std::nullopt;
}

std::span<const int> AllLinuxCodes() {
  static const std::vector<int> codes = BuildAllCodes();
  return codes;
}

}  // namespace quillaro::keymap
