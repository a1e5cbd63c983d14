#include "app/outputs/output_factory.h"

#include <iostream>
#include <string>

#include "platform/trace/trace_sink.h"
#include "platform/x11/x11_output_sink.h"

namespace quillaro {

namespace {

// The screen of the trace output when the request names none: the simulation's default.
constexpr std::int32_t kDefaultTraceWidth = 1024;
constexpr std::int32_t kDefaultTraceHeight = 768;

std::optional<OutputBundle> CreateX11(std::ostream& err) {
  std::string error;
  // Keys the keyboard lacks are noted on standard error while the program runs.
  std::unique_ptr<X11OutputSink> sink = X11OutputSink::Create(nullptr, error, std::cerr);
  if (!sink) {
    err << "quillaro: " << error << "\n";
    return std::nullopt;
  }
  OutputBundle bundle;
  bundle.screenWidth = sink->ScreenWidth();
  bundle.screenHeight = sink->ScreenHeight();
  bundle.sink = std::move(sink);
  return bundle;
}

std::optional<OutputBundle> CreateTrace(const OutputRequest& request, std::ostream& err) {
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

}  // namespace

std::optional<OutputKind> ParseOutputKind(std::string_view text) {
  if (text == "auto") return OutputKind::kAuto;
  if (text == "x11") return OutputKind::kX11;
  if (text == "trace") return OutputKind::kTrace;
  if (text == "uinput") return OutputKind::kUinput;
  return std::nullopt;
}

std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::ostream& err) {
  switch (request.kind) {
    case OutputKind::kAuto:  // the X display until the uinput output is wired in here
    case OutputKind::kX11:
      return CreateX11(err);
    case OutputKind::kTrace:
      return CreateTrace(request, err);
    case OutputKind::kUinput:
      break;
  }
  err << "quillaro: the uinput output is not available in this build; use --output x11 or "
         "--output trace\n";
  return std::nullopt;
}

}  // namespace quillaro
