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

#include "engine/clock.h"
#include "engine/output_sink.h"

namespace quillaro {

enum class OutputKind {
  kAuto,    // X11 when an X display with XTest is reachable and the session is not Wayland,
            // otherwise uinput
  kX11,     // XTest and EWMH on the X display
  kTrace,   // the simulation's trace lines with real times on standard output
  kUinput,  // virtual devices through /dev/uinput (Wayland, consoles)
  kWin32,   // Windows: synthesized input and window messages (auto on Windows)
};

// Linux: "auto", "x11", "trace", "uinput"; Windows: "auto", "win32", "trace"; nullopt for
// anything else.
std::optional<OutputKind> ParseOutputKind(std::string_view text);

struct OutputBundle {
  std::unique_ptr<OutputSink> sink;
  std::int32_t screenWidth = 0;  // the screen size, taken once
  std::int32_t screenHeight = 0;
};

struct OutputRequest {
  OutputKind kind = OutputKind::kAuto;
  std::ostream* traceOut = nullptr;  // where kTrace writes
  const Clock* clock = nullptr;      // the times kTrace prints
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

}  // namespace quillaro
