// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// One table between the stored virtual-key codes and physical keys.
//
// Favourites store Windows virtual-key codes as a Japanese 106/109-key keyboard produces
// them (0xBA ":", 0xBB ";", 0xC0 "@", 0xDE "^", 0xDC "|", 0xE2 "\", 0x1C henkan,
// 0x1D muhenkan, 0xF0 eisuu/CapsLock, 0xF2 hiragana, 0xF3 hankaku), so a set of favourites
// presses the same keys on either system. A physical key is named by its Linux input code
// (KEY_* of linux/input-event-codes.h); under X the key code is that code + 8. The table
// serves the output backends (virtual key -> key) and the key capture (key -> virtual key
// and the keystroke's scan code), so a captured key replays as the same key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/output_sink.h"

namespace quillaro::keymap {

struct PhysicalKey {
  int linuxCode = 0;      // KEY_* value
  std::uint8_t scan = 0;  // set-1 scan code as the keystroke parameter carries it
  bool extended = false;  // the keystroke parameter's extended-key flag (bit 24)
};

struct VirtualKey {
  std::uint8_t vk = 0;
  std::uint8_t scan = 0;
  bool extended = false;
};

// The key that a virtual-key code presses; nullopt for codes with no physical key (0,
// mouse pseudo-keys, unassigned codes).
std::optional<PhysicalKey> FromVirtualKey(std::uint8_t vk);

// The virtual-key code, scan code and extended flag that typing this key records.
// Both Shift keys give 0x10, both Ctrl keys 0x11, both Alt keys 0x12, as a window's key
// messages report them on Windows, so a capture stores the same code on both systems;
// the keypad digits give 0x60..0x69.
std::optional<VirtualKey> FromLinuxCode(int linuxCode);

// Every Linux code that FromVirtualKey can return, ascending, without repeats
// (a virtual keyboard device declares exactly these).
std::span<const int> AllLinuxCodes();

// The standard shortcut of an edit command (Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+Y) as
// virtual keys: the modifier, then the key. nullopt for the window commands, whose form
// depends on the output.
struct Chord {
  std::uint8_t modifierVk = 0;
  std::uint8_t vk = 0;
};
std::optional<Chord> EditCommandShortcut(WindowCommand command);

// X11 key code of a Linux input code, and back.
constexpr int XKeycodeFromLinux(int linuxCode) {
  return linuxCode + 8;
}
constexpr int LinuxFromXKeycode(int xKeycode) {
  return xKeycode - 8;
}

}  // namespace quillaro::keymap
