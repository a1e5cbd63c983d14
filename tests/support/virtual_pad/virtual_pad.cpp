// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "virtual_pad.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace quillaro::test {

namespace {

// The controller's file as Windows names it: Wine shows the host's root as drive Z:.
std::filesystem::path PadFile() {
  const DWORD size = ::GetEnvironmentVariableW(L"QUILLARO_VIRTUAL_PAD", nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> value(size);
  ::GetEnvironmentVariableW(L"QUILLARO_VIRTUAL_PAD", value.data(), size);
  std::wstring path(value.data());
  if (path.empty()) return {};
  if (path.front() == L'/') path = L"Z:" + path;
  return std::filesystem::path(path);
}

}  // namespace

VirtualPad::VirtualPad() : file_(PadFile()) {
  if (Available()) Write();
}

VirtualPad::~VirtualPad() {
  if (Available() && attached_) Detach();
}

int VirtualPad::RawAxis(int value) {
  // DirectInput maps the driver's logical range -32768..32767 linearly onto -1000..1000.
  const double clamped = std::clamp(value, -1000, 1000);
  const long raw = std::lround((clamped + 1000.0) * 65535.0 / 2000.0) - 32768;
  return static_cast<int>(std::clamp(raw, -32768L, 32767L));
}

void VirtualPad::Attach(const std::string& name) {
  name_ = name;
  axes_.fill(0);
  hat_ = kCentred;
  buttons_ = 0;
  attached_ = true;
  Write();
}

void VirtualPad::Detach() {
  attached_ = false;
  Write();
}

void VirtualPad::SetAxis(Axis axis, int value) {
  axes_[static_cast<std::size_t>(axis)] = value;
  Write();
}

void VirtualPad::SetStick(int x, int y) {
  axes_[kX] = x;
  axes_[kY] = y;
  Write();
}

void VirtualPad::SetHat(int bits) {
  hat_ = bits;
  Write();
}

void VirtualPad::Press(int button) {
  SetButtons(buttons_ | (std::uint32_t{1} << button));
}

void VirtualPad::Release(int button) {
  SetButtons(buttons_ & ~(std::uint32_t{1} << button));
}

void VirtualPad::SetButtons(std::uint32_t mask) {
  buttons_ = mask;
  Write();
}

void VirtualPad::Centre() {
  axes_.fill(0);
  hat_ = kCentred;
  buttons_ = 0;
  Write();
}

void VirtualPad::Write() const {
  if (!Available()) return;
  std::string text = "attached=" + std::string(attached_ ? "1" : "0") + "\n";
  if (!name_.empty()) text += "name=" + name_ + "\n";
  text += "axes=";
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    text += (i == 0 ? "" : ",") + std::to_string(RawAxis(axes_[i]));
  }
  char buttons[16];
  std::snprintf(buttons, sizeof buttons, "%08lx", static_cast<unsigned long>(buttons_));
  text += "\nhat=" + std::to_string(hat_) + "\nbuttons=" + buttons + "\n";
  // Replaced whole, so that the controller never reads half a file.
  std::filesystem::path temporary = file_;
  temporary += L".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
  }
  ::MoveFileExW(temporary.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace quillaro::test
