#include "platform/replay/replay_controller.h"

namespace quillaro {

ControllerSource::OpenResult ReplayController::Open() {
  if (!replay_.FrameAt(clock_.Now()).connected) return OpenResult::kNoController;
  open_ = true;
  return OpenResult::kOpened;
}

bool ReplayController::Read(DIJOYSTATE2& state) {
  if (!open_) return false;
  const ReplayFrame& frame = replay_.FrameAt(clock_.Now());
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
