// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Every output backend a program can be told to use: its name on the command line, the
// phrase that --help and the man page give for it, and the systems that have it. The
// factories that create them are bound to these entries beside the backends
// (output_factory*.cpp); this header needs nothing but the standard library, so that the
// command line and the man page can read the list without linking a backend.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillaro {

enum class OutputSystem : std::uint8_t { kLinux = 1, kWindows = 2 };

struct OutputBackend {
  std::string_view name;         // as --output takes it
  std::string_view description;  // a phrase in lower case, without backend names
  std::uint8_t systems = 0;      // OutputSystem bits

  constexpr bool AvailableOn(OutputSystem system) const {
    return (systems & static_cast<std::uint8_t>(system)) != 0;
  }
};

namespace output_systems {
inline constexpr std::uint8_t kLinux = static_cast<std::uint8_t>(OutputSystem::kLinux);
inline constexpr std::uint8_t kWindows = static_cast<std::uint8_t>(OutputSystem::kWindows);
}  // namespace output_systems

inline constexpr OutputBackend kAutoOutput{
    "auto",
    "the default: the X display when one is reachable outside Wayland, otherwise "
    "/dev/uinput",
    output_systems::kLinux};
inline constexpr OutputBackend kX11Output{"x11", "XTest on the X display", output_systems::kLinux};
inline constexpr OutputBackend kTraceOutput{
    "trace", "one line per output call on standard output, for testing",
    output_systems::kLinux | output_systems::kWindows};
inline constexpr OutputBackend kUinputOutput{"uinput", "virtual devices through /dev/uinput",
                                             output_systems::kLinux};
inline constexpr OutputBackend kWin32Output{"win32", "synthesized input and window messages",
                                            output_systems::kWindows};

// In the order --help and the man page list them; on each system the first it has is its
// default.
inline constexpr std::array<const OutputBackend*, 5> kOutputBackends = {
    &kAutoOutput, &kX11Output, &kWin32Output, &kTraceOutput, &kUinputOutput};

#ifdef _WIN32
inline constexpr OutputSystem kThisOutputSystem = OutputSystem::kWindows;
#else
inline constexpr OutputSystem kThisOutputSystem = OutputSystem::kLinux;
#endif

// The backends `system` has, in the list's order.
inline std::vector<const OutputBackend*> OutputBackendsOn(OutputSystem system) {
  std::vector<const OutputBackend*> backends;
  for (const OutputBackend* backend : kOutputBackends) {
    if (backend->AvailableOn(system)) backends.push_back(backend);
  }
  return backends;
}

// The backend of that name that `system` has; nullptr when it has none.
constexpr const OutputBackend* FindOutputBackend(std::string_view name, OutputSystem system) {
  for (const OutputBackend* backend : kOutputBackends) {
    if (backend->name == name && backend->AvailableOn(system)) return backend;
  }
  return nullptr;
}

constexpr const OutputBackend& DefaultOutputBackend(OutputSystem system) {
  for (const OutputBackend* backend : kOutputBackends) {
    if (backend->AvailableOn(system)) return *backend;
  }
  return kTraceOutput;  // not reached: every system has a backend
}

}  // namespace quillaro
