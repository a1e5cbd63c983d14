// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Any bytes as a replay file: the reader either accepts them or names a line and a fault,
// and never crashes, hangs or reads out of bounds. Accepted frames keep to their ranges,
// and the direct reading of plain lines gives exactly what the JSON parser gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "platform/replay/replay_controller.h"
#include "platform/replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quillaro::Replay replay;
  std::string error;
  const bool accepted = quillaro::ParseReplay(text, "fuzz", replay, error);
  quillaro::Replay json;
  std::string jsonError;
  if (quillaro::ParseReplay(text, "fuzz", json, jsonError, /*everyLineAsJson=*/true) != accepted ||
      jsonError != error || json.frames.size() != replay.frames.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < json.frames.size(); ++i) {
    if (json.frames[i].t != replay.frames[i].t ||
        !(json.frames[i].state == replay.frames[i].state) ||
        json.frames[i].connected != replay.frames[i].connected) {
      std::abort();
    }
  }
  if (!accepted) {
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
  // Played back line by line, the same text gives the same frames.
  quillaro::ReplayReader reader;
  reader.OpenText(text, "fuzz");
  quillaro::ManualClock clock;
  quillaro::ReplayController controller(reader, clock);
  for (const quillaro::ReplayFrame& f : replay.frames) {
    const quillaro::ReplayFrame& played = controller.FrameAt(f.t);
    if (played.t != f.t || controller.NextChange().value_or(f.t) < f.t) std::abort();
  }
  if (!replay.frames.empty() &&
      !(controller.FrameAt(previous).state == replay.frames.back().state)) {
    std::abort();
  }
  return 0;
}
