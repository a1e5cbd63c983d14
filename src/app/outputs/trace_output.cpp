// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/outputs/trace_output.h"

#include <ostream>

#include "platform/trace/trace_sink.h"

namespace quillaro {

namespace {

// The screen of the trace output when the request names none: the simulation's default.
constexpr std::int32_t kDefaultTraceWidth = 1024;
constexpr std::int32_t kDefaultTraceHeight = 768;

}  // namespace

std::optional<OutputBundle> CreateTraceOutput(const OutputRequest& request, std::ostream& err) {
  if (request.traceOut == nullptr || request.clock == nullptr) {
    err << "quillaro: the trace output needs a stream and a clock\n";
    return std::nullopt;
  }
  OutputBundle bundle;
  bundle.screenWidth = request.screenWidth > 0 ? request.screenWidth : kDefaultTraceWidth;
  bundle.screenHeight = request.screenHeight > 0 ? request.screenHeight : kDefaultTraceHeight;
  const CursorPos centre{bundle.screenWidth / 2, bundle.screenHeight / 2};
  bundle.sink = std::make_unique<TraceSink>(*request.traceOut, *request.clock, bundle.screenWidth,
                                            bundle.screenHeight, centre);
  return bundle;
}

}  // namespace quillaro
