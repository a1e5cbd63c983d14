// The developer mode `quillaro --headless`: the real engine thread with the SDL controller
// and the chosen output, no tray and no windows, until SIGINT or SIGTERM.
#pragma once

#include <iosfwd>
#include <string>

#include "app/outputs/output_factory.h"

namespace quillaro {

struct HeadlessOptions {
  std::string settingsDir;  // already resolved by main
  OutputKind output = OutputKind::kAuto;
};

// Returns the exit status: 0 after a clean stop (held outputs released), 2 when the
// output or the controller backend cannot start (with a clear message on `err`).
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillaro
