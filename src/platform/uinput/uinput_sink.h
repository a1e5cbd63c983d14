// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Output through two virtual input devices (Wayland sessions, text consoles): a relative
// pointer with the wheel, the three buttons and every key of the shared key table, and an
// absolute pointer ranged to the screen for the analog absolute stick mode.
//
// The cursor position cannot be read back from a virtual device, so the sink keeps its own
// idea of it: the screen centre at start, moved by what it sends. GetCursorPos returns that
// idea; when the real mouse moves the cursor, the idea is wrong until the next absolute
// move. Relative steps are sent as the engine computed them, unclamped, so the desktop
// (which clamps its cursor itself) still moves the real cursor when the idea sits at an
// edge.
//
// Every logical step (a button or key edge, a move, a wheel turn) ends with SYN_REPORT.
// Shortcuts press the modifier, press and release the key, then release the modifier, one
// report each. Keys are physical keys: a shortcut lands on the letter at that key's place
// on the QWERTY layout.
//
// Threads: every call comes from the engine's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/output_sink.h"
#include "platform/uinput/event_writer.h"
#include "platform/uinput/uinput_device.h"

namespace quillaro {

// Which desktop's shortcuts minimise and maximise the focused window (there is no
// portable request for it on Wayland).
enum class WindowShortcuts {
  kGnome,  // Super+H minimises, Super+Up maximises (GNOME, and the default)
  kKde,    // Meta+PgDown minimises, Meta+PgUp maximises (KDE Plasma)
};

// The shortcuts for an XDG_CURRENT_DESKTOP value (a colon-separated list such as
// "ubuntu:GNOME" or "KDE"); GNOME's when it names no known desktop.
WindowShortcuts ShortcutsForDesktop(std::string_view xdgCurrentDesktop);

struct UinputSinkOptions {
  std::int32_t screenWidth = 1920;  // pixels; values below 1 count as 1
  std::int32_t screenHeight = 1080;
  WindowShortcuts shortcuts = WindowShortcuts::kGnome;
  std::string devicePath = kDefaultUinputPath;
};

// What the two virtual devices declare.
DeviceDescription RelativeDeviceDescription();
DeviceDescription AbsoluteDeviceDescription(std::int32_t screenWidth, std::int32_t screenHeight);

class UinputOutputSink final : public OutputSink {
 public:
  // Writes to two descriptors the caller keeps open for the sink's lifetime: the relative
  // pointer and keyboard, and the absolute pointer.
  UinputOutputSink(int relativeFd, int absoluteFd, const UinputSinkOptions& options);
  ~UinputOutputSink() override;
  UinputOutputSink(const UinputOutputSink&) = delete;
  UinputOutputSink& operator=(const UinputOutputSink&) = delete;

  // Creates both devices at options.devicePath. On failure returns null and sets `error`
  // to the cause and its fix; no device is left behind.
  static std::unique_ptr<UinputOutputSink> Create(const UinputSinkOptions& options,
                                                  std::string& error,
                                                  UinputSystem& system = RealUinputSystem());

  // nx, ny are not used: the button acts where the desktop's cursor is.
  void MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) override;
  // The key of the virtual-key code; codes without a key send nothing. The scan code is
  // not used (the virtual key names the physical key).
  void Key(std::uint8_t vk, std::uint8_t scan, bool down) override;
  CursorPos GetCursorPos() override { return cursor_; }
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) override;
  // One notch per 60 units of distance, sent as REL_WHEEL and REL_WHEEL_HI_RES (120 per
  // notch) in one report. The wheel acts on the window under the desktop's cursor.
  void Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) override;
  // PageDown or PageUp, pressed and released; it acts on the focused window.
  void VScroll(bool pageDown, std::int32_t x, std::int32_t y) override;
  void Command(WindowCommand command) override;

  // errno of the latest failed write on either device; 0 while all went through.
  int LastWriteError() const;

 private:
  UinputOutputSink(std::unique_ptr<UinputDevice> relativeDevice,
                   std::unique_ptr<UinputDevice> absoluteDevice, int relativeFd, int absoluteFd,
                   const UinputSinkOptions& options);

  void KeyEdge(int code, bool down);
  void Chord(int modifier, int key);

  std::unique_ptr<UinputDevice> relativeDevice_;  // null when the descriptors are borrowed
  std::unique_ptr<UinputDevice> absoluteDevice_;
  EventWriter relative_;
  EventWriter absolute_;
  std::int32_t width_;
  std::int32_t height_;
  WindowShortcuts shortcuts_;
  CursorPos cursor_;
};

}  // namespace quillaro
