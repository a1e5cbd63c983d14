// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The output factory of the Windows programs: synthesized input and window messages, or
// the trace.
#include <memory>
#include <ostream>
#include <sstream>

#include "app/outputs/output_factory.h"
#include "app/outputs/trace_output.h"
#include "platform/win32/win32_output_sink.h"

namespace quillaro {

namespace {

std::optional<OutputBundle> CreateWin32() {
  OutputBundle bundle;
  // The primary screen's size, taken once: the normalised mouse coordinates use it.
  bundle.screenWidth = Win32OutputSink::PrimaryScreenWidth();
  bundle.screenHeight = Win32OutputSink::PrimaryScreenHeight();
  bundle.sink = std::make_unique<Win32OutputSink>();
  return bundle;
}

}  // namespace

std::optional<OutputKind> ParseOutputKind(std::string_view text) {
  if (text == "auto") return OutputKind::kAuto;
  if (text == "win32") return OutputKind::kWin32;
  if (text == "trace") return OutputKind::kTrace;
  return std::nullopt;
}

std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::ostream& err) {
  switch (request.kind) {
    case OutputKind::kAuto:
    case OutputKind::kWin32:
      return CreateWin32();
    case OutputKind::kTrace:
      return CreateTraceOutput(request, err);
    case OutputKind::kX11:
    case OutputKind::kUinput:
      err << "quillaro: the " << (request.kind == OutputKind::kX11 ? "x11" : "uinput")
          << " output exists only on Linux\n";
      return std::nullopt;
  }
  err << "quillaro: unknown output\n";
  return std::nullopt;
}

std::optional<OutputBundle> CreateOutput(const OutputRequest& request, std::string& error) {
  std::ostringstream err;
  auto bundle = CreateOutput(request, err);
  error += err.str();
  return bundle;
}

}  // namespace quillaro
