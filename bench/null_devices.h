// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A controller that is never attached and an output that goes nowhere, for the figure
// programs that measure the engine or the settings windows around them.
#pragma once

#include <cstdint>

#include "engine/controller_source.h"
#include "engine/output_sink.h"

namespace quillaro::figures {

class NoController final : public ControllerSource {
 public:
  bool Init() override { return true; }
  OpenResult Open() override { return OpenResult::kNoController; }
  bool IsOpen() const override { return false; }
  bool Read(DIJOYSTATE2&) override { return false; }
  void Close() override {}
  ControllerCaps Caps() const override { return {}; }
  void Free() override {}
};

class NoOutput final : public OutputSink {
 public:
  void MouseButton(SinkMouseButton, bool, std::int32_t, std::int32_t) override {}
  void Key(std::uint8_t, std::uint8_t, bool) override {}
  CursorPos GetCursorPos() override { return {}; }
  void SetCursorPos(std::int32_t, std::int32_t, CursorMoveKind) override {}
  void Wheel(std::int32_t, std::int32_t, std::int32_t) override {}
  void VScroll(bool, std::int32_t, std::int32_t) override {}
  void Command(WindowCommand) override {}
};

}  // namespace quillaro::figures
