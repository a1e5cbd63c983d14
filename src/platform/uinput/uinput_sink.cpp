// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/uinput/uinput_sink.h"

#include <linux/input.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/keymap/keymap.h"

namespace quillaro {
namespace {

// Turns the engine's output calls into kernel input events on two virtual devices. Create builds
// both from their descriptions and hands their descriptors to two writers; buttons, keys, wheel
// turns, relative moves and shortcuts go through the relative one, absolute moves through the
// other. ShortcutFor serves both sides: the relative description declares the keys it returns, and
// Command later presses them. SetCursorPos keeps the tracked cursor position that the next
// relative move is measured from.
struct Shortcut {
  int modifier;
  int key;
};

// Returns 0 for a virtual key the table does not know; Command treats a key of 0 as nothing to
// send.
int LinuxCode(std::uint8_t vk) {
  const auto key = keymap::FromVirtualKey(vk);
  return key ? key->linuxCode : 0;
}

// Edit commands take their chord from the keymap whatever the desktop. Only minimise and maximise
// depend on it: kMinimize gives Meta+PageDown for kKde and Meta+H otherwise. The edit cases in the
// switch are reached only when the keymap has no chord, and end in {0, 0}.
Shortcut ShortcutFor(WindowCommand command, WindowShortcuts desktop) {
  if (const auto chord = keymap::EditCommandShortcut(command)) {
    return {LinuxCode(chord->modifierVk), LinuxCode(chord->vk)};
  }
  const bool kde = desktop == WindowShortcuts::kKde;
  switch (command) {
    case WindowCommand::kCut:
    case WindowCommand::kCopy:
    case WindowCommand::kPaste:
    case WindowCommand::kUndo:
    case WindowCommand::kRedo:
      break;
    case WindowCommand::kClose:
      return {KEY_LEFTALT, KEY_F4};
    case WindowCommand::kMinimize:
      return {KEY_LEFTMETA, kde ? KEY_PAGEDOWN : KEY_H};
    case WindowCommand::kMaximize:
      return {KEY_LEFTMETA, kde ? KEY_PAGEUP : KEY_UP};
  }
  return {0, 0};
}

// RelativeDeviceDescription walks this list to declare shortcut keys. A new command belongs here
// too, because the kernel drops events for codes a device has not declared.
constexpr WindowCommand kAllCommands[] = {
    WindowCommand::kCut,  WindowCommand::kCopy,  WindowCommand::kPaste,    WindowCommand::kUndo,
    WindowCommand::kRedo, WindowCommand::kClose, WindowCommand::kMinimize, WindowCommand::kMaximize,
};

std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Bus, vendor and product of both devices: a virtual bus, so no hardware database entry
// for a real device can match them.
constexpr std::uint16_t kVendor = 0x0000;
// Bus, vendor and version are the same for both devices, so the product number and the name tell
// them apart.
constexpr std::uint16_t kRelativeProduct = 0x0001;
constexpr std::uint16_t kAbsoluteProduct = 0x0002;

}  // namespace

// Compares whole list entries, case included, and takes KDE at any position. For "ubuntu:GNOME" it
// tests "ubuntu", then "GNOME", finds no further colon and returns kGnome. An empty string skips
// the loop.
WindowShortcuts ShortcutsForDesktop(std::string_view xdgCurrentDesktop) {
  std::string_view rest = xdgCurrentDesktop;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view name = rest.substr(0, colon);
    if (name == "KDE") return WindowShortcuts::kKde;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return WindowShortcuts::kGnome;
}

DeviceDescription RelativeDeviceDescription() {
  DeviceDescription device;
  device.name = "Quillaro virtual pointer and keyboard";
  device.bustype = BUS_VIRTUAL;
  device.vendor = kVendor;
  device.product = kRelativeProduct;
  device.version = 1;
  const auto codes = keymap::AllLinuxCodes();
  device.keys.assign(codes.begin(), codes.end());
  // Both desktops' shortcuts are declared, since the description is built without knowing which
  // set the sink will use.
  for (WindowShortcuts desktop : {WindowShortcuts::kGnome, WindowShortcuts::kKde}) {
    for (WindowCommand command : kAllCommands) {
      const Shortcut s = ShortcutFor(command, desktop);
      device.keys.push_back(s.modifier);
      device.keys.push_back(s.key);
    }
  }
  device.keys.push_back(KEY_PAGEUP);
  device.keys.push_back(KEY_PAGEDOWN);
  device.keys.push_back(BTN_LEFT);
  device.keys.push_back(BTN_RIGHT);
  device.keys.push_back(BTN_MIDDLE);
  // std::unique removes only neighbouring duplicates, so the sort must come first. Repeats are
  // normal here: KEY_LEFTMETA alone is pushed four times, for two commands on two desktops.
  std::sort(device.keys.begin(), device.keys.end());
  device.keys.erase(std::unique(device.keys.begin(), device.keys.end()), device.keys.end());
  device.rels = {REL_X, REL_Y, REL_WHEEL, REL_WHEEL_HI_RES};
  return device;
}

// Absolute X/Y with the mouse buttons and no pen, touch or direct-input bits is the form
// udev classifies as an absolute mouse (as virtual machines' tablets are), so libinput and
// the compositors map it onto the screen as a pointer. It never sends its buttons; clicks
// go through the relative device.
DeviceDescription AbsoluteDeviceDescription(std::int32_t screenWidth, std::int32_t screenHeight) {
  DeviceDescription device;
  device.name = "Quillaro virtual absolute pointer";
  device.bustype = BUS_VIRTUAL;
  device.vendor = kVendor;
  device.product = kAbsoluteProduct;
  device.version = 1;
  device.keys = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE};
  // The maximum is inclusive: a width of 1920 gives 0 to 1919, the same range SetCursorPos clamps
  // to. A size below 1 gives 0 to 0.
  device.abs = {{ABS_X, 0, std::max(screenWidth, 1) - 1},
                {ABS_Y, 0, std::max(screenHeight, 1) - 1}};
  device.props = {INPUT_PROP_POINTER};
  return device;
}

UinputOutputSink::UinputOutputSink(int relativeFd, int absoluteFd, const UinputSinkOptions& options)
    : UinputOutputSink(nullptr, nullptr, relativeFd, absoluteFd, options) {}

// The descriptors are passed separately because the device pointers are null when the caller owns
// them. cursor_ is computed from width_ and height_, so those must stay declared before it;
// 1920x1080 starts it at (960, 540).
UinputOutputSink::UinputOutputSink(std::unique_ptr<UinputDevice> relativeDevice,
                                   std::unique_ptr<UinputDevice> absoluteDevice, int relativeFd,
                                   int absoluteFd, const UinputSinkOptions& options)
    : relativeDevice_(std::move(relativeDevice)),
      absoluteDevice_(std::move(absoluteDevice)),
      relative_(relativeFd),
      absolute_(absoluteFd),
      width_(std::max(options.screenWidth, 1)),
      height_(std::max(options.screenHeight, 1)),
      shortcuts_(options.shortcuts),
      cursor_{width_ / 2, height_ / 2} {}

UinputOutputSink::~UinputOutputSink() = default;

std::unique_ptr<UinputOutputSink> UinputOutputSink::Create(const UinputSinkOptions& options,
                                                           std::string& error,
                                                           UinputSystem& system) {
  auto relative = UinputDevice::Create(RelativeDeviceDescription(), options.devicePath, system);
  if (!relative.device) {
    error = relative.error;
    return nullptr;
  }
  auto absolute =
      UinputDevice::Create(AbsoluteDeviceDescription(options.screenWidth, options.screenHeight),
                           options.devicePath, system);
  // Returning here destroys `relative`, which removes the first device again.
  if (!absolute.device) {
    error = absolute.error;
    return nullptr;
  }
  // Read before the call below: its arguments are evaluated in no fixed order, so a device pointer
  // could already be moved from when fd() is called on it.
  const int relativeFd = relative.device->fd();
  const int absoluteFd = absolute.device->fd();
  error.clear();
  return std::unique_ptr<UinputOutputSink>(new UinputOutputSink(
      std::move(relative.device), std::move(absolute.device), relativeFd, absoluteFd, options));
}

void UinputOutputSink::MouseButton(SinkMouseButton button, bool down, std::int32_t, std::int32_t) {
  int code = BTN_LEFT;
  switch (button) {
    case SinkMouseButton::kLeft:
      code = BTN_LEFT;
      break;
    case SinkMouseButton::kRight:
      code = BTN_RIGHT;
      break;
    case SinkMouseButton::kMiddle:
      code = BTN_MIDDLE;
      break;
  }
  KeyEdge(code, down);
}

void UinputOutputSink::Key(std::uint8_t vk, std::uint8_t, bool down) {
  if (auto key = keymap::FromVirtualKey(vk)) KeyEdge(key->linuxCode, down);
}

void UinputOutputSink::SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) {
  const CursorPos clamped{std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)};
  if (kind == CursorMoveKind::kAbsolute) {
    absolute_.Emit(EV_ABS, ABS_X, clamped.x);
    absolute_.Emit(EV_ABS, ABS_Y, clamped.y);
    absolute_.Report();
  } else {
    // Widened before subtracting, because the difference of two 32-bit values can need 33 bits.
    // The step uses the unclamped target: with the cursor at 1919, x = 1925 sends 6 while cursor_
    // stays at 1919.
    const std::int32_t dx = ClampToInt32(std::int64_t{x} - cursor_.x);
    const std::int32_t dy = ClampToInt32(std::int64_t{y} - cursor_.y);
    // A zero step means the target equals cursor_, so skipping the update below loses nothing.
    if (dx == 0 && dy == 0) return;
    if (dx != 0) relative_.Emit(EV_REL, REL_X, dx);
    if (dy != 0) relative_.Emit(EV_REL, REL_Y, dy);
    relative_.Report();
  }
  cursor_ = clamped;
}

void UinputOutputSink::Wheel(std::int32_t distance, std::int32_t, std::int32_t) {
  // Division truncates toward zero and the rest is not carried over: 150 gives 2 notches, -59
  // gives none.
  const std::int32_t notches = distance / 60;
  if (notches == 0) return;
  relative_.Emit(EV_REL, REL_WHEEL, notches);
  // The product can exceed 32 bits for very large distances, so it is formed in 64 bits and
  // clamped. Two notches give 240.
  relative_.Emit(EV_REL, REL_WHEEL_HI_RES, ClampToInt32(std::int64_t{notches} * 120));
  relative_.Report();
}

void UinputOutputSink::VScroll(bool pageDown, std::int32_t, std::int32_t) {
  const int code = pageDown ? KEY_PAGEDOWN : KEY_PAGEUP;
  KeyEdge(code, true);
  KeyEdge(code, false);
}

void UinputOutputSink::Command(WindowCommand command) {
  const Shortcut s = ShortcutFor(command, shortcuts_);
  if (s.key != 0) Chord(s.modifier, s.key);
}

int UinputOutputSink::LastWriteError() const {
  return relative_.LastError() != 0 ? relative_.LastError() : absolute_.LastError();
}

// Mouse buttons are EV_KEY codes as well, so they share this path with keys. Reporting each edge
// keeps a press and its release in separate packets.
void UinputOutputSink::KeyEdge(int code, bool down) {
  relative_.Emit(EV_KEY, static_cast<std::uint16_t>(code), down ? 1 : 0);
  relative_.Report();
}

// For Alt+F4 this sends four reports: Alt down, F4 down, F4 up, Alt up. The modifier must enclose
// the key, or the desktop would see a plain F4.
void UinputOutputSink::Chord(int modifier, int key) {
  KeyEdge(modifier, true);
  KeyEdge(key, true);
  KeyEdge(key, false);
  KeyEdge(modifier, false);
}

}  // namespace quillaro
