// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A controller that plays a replay back on the engine's clock: at time t it is what the
// last replay line with a time <= t says. Connected, it opens and reads at once (no
// acquisition delay); disconnected, it cannot be opened and every read fails.
//
// The lines are taken from the reader as the clock reaches them, one ahead, so a replay of
// any length plays in constant memory. The clock must never go back.
#pragma once

#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/controller_source.h"
#include "platform/replay/replay_file.h"

namespace quillaro {

class ReplayController final : public ControllerSource {
 public:
  // Both must outlive the controller; the reader is positioned at its first line.
  ReplayController(ReplayReader& reader, const Clock& clock) : reader_(reader), clock_(clock) {}

  bool Init() override { return true; }
  OpenResult Open() override;
  bool IsOpen() const override { return open_; }
  bool Read(DIJOYSTATE2& state) override;
  void Close() override { open_ = false; }
  // Every axis, one hat and 128 buttons while open.
  ControllerCaps Caps() const override;
  void Free() override {}

  // The controller at time `t` (never earlier than a time asked before).
  const ReplayFrame& FrameAt(std::uint32_t t);
  // The time of the first line not yet in force at the last time asked: the earliest time
  // at which the controller can change. nullopt once every line is in force.
  std::optional<std::uint32_t> NextChange();
  // The reader's fault if one stopped the replay (the controller then holds its last
  // state); empty otherwise.
  const std::string& Error() const { return error_; }

 private:
  void Start();
  void LookAhead();

  ReplayReader& reader_;
  const Clock& clock_;
  bool open_ = false;
  ReplayFrame current_ = ReplayFrame::Initial();
  std::optional<ReplayFrame> next_;
  bool started_ = false;
  bool ended_ = false;
  std::string error_;
};

}  // namespace quillaro
