// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/replay/replay_controller.h"

namespace quillaro {

// The end of the replay and a fault both set ended_, so the reader is not asked again; a fault
// leaves its text in error_.
void ReplayController::LookAhead() {
  next_.reset();
  if (ended_) return;
  ReplayFrame frame;
  switch (reader_.Next(frame, error_)) {
    case ReplayReader::Result::kFrame:
      next_ = frame;
      return;
    case ReplayReader::Result::kEnd:
    case ReplayReader::Result::kError:
      ended_ = true;
      return;
  }
}

void ReplayController::Start() {
  if (started_) return;
  started_ = true;
  LookAhead();
}

const ReplayFrame& ReplayController::FrameAt(std::uint32_t t) {
  Start();
  // With lines at 0, 20 and 40 and t = 25, the line at 20 becomes current and the one at 40 stays
  // in next_. Of several lines with the same time, the last wins.
  while (next_ && next_->t <= t) {
    current_ = *next_;
    LookAhead();
  }
  return current_;
}

std::optional<std::uint32_t> ReplayController::NextChange() {
  Start();
  if (!next_) return std::nullopt;
  return next_->t;
}

ControllerSource::OpenResult ReplayController::Open() {
  if (!FrameAt(clock_.Now()).connected) return OpenResult::kNoController;
  open_ = true;
  return OpenResult::kOpened;
}

bool ReplayController::Read(DIJOYSTATE2& state) {
  if (!open_) return false;
  const ReplayFrame& frame = FrameAt(clock_.Now());
  // A disconnected frame fails the read but leaves open_ set until Close is called.
  if (!frame.connected) return false;
  state = frame.state;
  return true;
}

ControllerCaps ReplayController::Caps() const {
  ControllerCaps caps;
  if (!open_) return caps;
  caps.hasAxis.fill(true);
  caps.dwPOVs = 1;
  caps.dwButtons = kJoyButtonCount;
  return caps;
}

}  // namespace quillaro
