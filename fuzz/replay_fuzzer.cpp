// Any bytes as a replay file: the reader either accepts them or names a line and a fault,
// and never crashes, hangs or reads out of bounds. Accepted frames keep to their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quillaro::Replay replay;
  std::string error;
  if (!quillaro::ParseReplay(text, "fuzz", replay, error)) {
    if (error.rfind("fuzz:", 0) != 0 || !replay.frames.empty()) std::abort();
    return 0;
  }
  std::uint32_t previous = 0;
  for (const quillaro::ReplayFrame& f : replay.frames) {
    if (f.t < previous) std::abort();
    previous = f.t;
    for (std::int32_t axis : {f.state.lX, f.state.lY, f.state.lZ, f.state.lRx, f.state.lRy,
                              f.state.lRz, f.state.rglSlider[0], f.state.rglSlider[1]}) {
      if (axis < -1000 || axis > 1000) std::abort();
    }
    if (f.state.rgdwPOV[0] != quillaro::kPovCentred && f.state.rgdwPOV[0] > 35999) std::abort();
  }
  (void)replay.FrameAt(previous / 2);
  return 0;
}
