// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The virtual controller of the desktop tests under Wine, seen from a Windows test: one
// game controller with eight axes, a hat and 32 buttons that Wine's DirectInput lists
// as any other, attached, moved and detached by the test. Each change is written at once
// to the controller's file (QUILLARO_VIRTUAL_PAD, set by wine-desktop-run.sh), which
// the stand-in library in Wine's bus driver watches (virtual_pad_sdl.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quillaro::test {

class VirtualPad {
 public:
  enum Axis { kX, kY, kZ, kRx, kRy, kRz, kSlider0, kSlider1, kAxisCount };
  // SDL's hat bits; DirectInput reports up as 0, right 9000, down 18000, left 27000.
  enum Hat : int { kCentred = 0, kUp = 1, kRight = 2, kDown = 4, kLeft = 8 };

  // Detached. Available() is false where no virtual controller exists (not under the
  // desktop run).
  VirtualPad();
  // Detaches: the next test starts without a controller.
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Available() const { return !file_.empty(); }
  // Plugs the controller in at rest (a new device for Windows each time) or pulls it out.
  void Attach(const std::string& name = "Quillaro Test Pad");
  void Detach();
  // An axis as DirectInput reads it after the program's ranging, -1000 to 1000.
  void SetAxis(Axis axis, int value);
  void SetStick(int x, int y);
  void SetHat(int bits);
  void Press(int button);
  void Release(int button);
  // Every button at once: bit i is button i (0 to 31).
  void SetButtons(std::uint32_t mask);
  // Back to rest: centred axes and hat, nothing pressed.
  void Centre();

  // The SDL axis value that DirectInput ranges to `value` (-1000 to 1000).
  static int RawAxis(int value);

 private:
  void Write() const;

  std::filesystem::path file_;
  bool attached_ = false;
  std::string name_;
  std::array<int, kAxisCount> axes_{};
  int hat_ = kCentred;
  std::uint32_t buttons_ = 0;
};

}  // namespace quillaro::test
