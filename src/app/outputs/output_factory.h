// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Chooses and creates the output sink of the programs and of the headless mode.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/outputs/output_backends.h"
#include "engine/clock.h"
#include "engine/output_sink.h"

namespace quillaro {

struct OutputBundle {
  std::unique_ptr<OutputSink> sink;
  std::int32_t screenWidth = 0;  // the screen size, taken once
  std::int32_t screenHeight = 0;
};

struct OutputRequest {
  const OutputBackend* backend = &DefaultOutputBackend(kThisOutputSystem);
  std::ostream* traceOut = nullptr;  // where the trace writes
  const Clock* clock = nullptr;      // the times the trace prints
  // Screen size for sinks that cannot ask a display (uinput); 0 means "find out or default".
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  // Called once, on the thread that noticed, when the X11 output loses its display; the
  // program then ends itself. Empty: the loss only makes the output do nothing.
  std::function<void()> onDisplayLost;
};

// Creates the sink. On failure writes one clear message naming what is missing and the fix
// to `err` and returns nullopt (the caller exits with status 2).
std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::ostream& err);
// The same, the message appended to `error`.
std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::string& error);

// Whether this build can create `backend`: true exactly for the backends this system has.
bool HasOutputFactory(const OutputBackend& backend);

}  // namespace quillaro
