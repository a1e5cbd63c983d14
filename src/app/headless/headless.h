// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The developer mode `quillaro --headless`: the real engine thread with the SDL controller
// and the chosen output, no tray and no windows, until a stop signal (stop_signals.h) or a
// fatal engine error.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/outputs/output_factory.h"
#include "engine/controller_source.h"

namespace quillaro {

struct HeadlessOptions {
  std::string settingsDir;  // already resolved by main
  const OutputBackend* output = &kAutoOutput;
  // The controller; empty: SDL's first attached controller.
  std::function<std::unique_ptr<ControllerSource>()> makeController = nullptr;
};

// Returns the exit status (exit_status.h): 0 after a clean stop (held outputs released),
// 1 after a fatal engine error (the controller backend cannot start, a controller cannot
// be set up), 2 when the output cannot start; each failure with a clear message on `err`.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillaro
