// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A stand-in for `quillaro --headless` that needs no Qt, for the idle figures:
//   headless_idle_driver [--settings-dir DIR] [--output x11|trace]
#include <iostream>
#include <string_view>

#include "app/headless/headless.h"

int main(int argc, char** argv) {
  quillaro::HeadlessOptions options;
  options.settingsDir = ".";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--headless") continue;
    if (arg == "--settings-dir" && i + 1 < argc) {
      options.settingsDir = argv[++i];
    } else if (arg == "--output" && i + 1 < argc) {
      const quillaro::OutputBackend* backend =
          quillaro::FindOutputBackend(argv[++i], quillaro::kThisOutputSystem);
      if (backend == nullptr) {
        std::cerr << "headless_idle_driver: unknown output " << argv[i] << "\n";
        return 2;
      }
      options.output = backend;
    } else {
      std::cerr << "usage: headless_idle_driver [--settings-dir DIR] [--output x11|trace]\n";
      return 2;
    }
  }
  return quillaro::RunHeadless(options, std::cout, std::cerr);
}
