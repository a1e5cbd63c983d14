// A controller that plays a replay back on the engine's clock: at time t it is what the
// last replay line with a time <= t says. Connected, it opens and reads at once (no
// acquisition delay); disconnected, it cannot be opened and every read fails.
#pragma once

#include "engine/clock.h"
#include "engine/controller_source.h"
#include "platform/replay/replay_file.h"

namespace quillaro {

class ReplayController final : public ControllerSource {
 public:
  // Both must outlive the controller.
  ReplayController(const Replay& replay, const Clock& clock) : replay_(replay), clock_(clock) {}

  bool Init() override { return true; }
  OpenResult Open() override;
  bool IsOpen() const override { return open_; }
  bool Read(DIJOYSTATE2& state) override;
  void Close() override { open_ = false; }
  // Every axis, one hat and 128 buttons while open.
  ControllerCaps Caps() const override;
  void Free() override {}

 private:
  const Replay& replay_;
  const Clock& clock_;
  bool open_ = false;
};

}  // namespace quillaro
