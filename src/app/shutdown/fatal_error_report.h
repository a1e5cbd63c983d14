// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the program says about a fatal engine error, in the desktop program (a box) and the
// headless mode (a line on standard error), and the one record of it that both keep.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_host.h"

namespace quillaro {

// The box texts, lines separated by "\r\n". The Windows set names what can be wrong on
// Windows (DirectInput and DirectX, the multimedia timer); the Linux set names what can be
// wrong there (the controller subsystem, the input devices and their permissions). Both
// say first that the program ends, and why.
enum class FatalTextSet { kWindows, kLinux };
std::string_view FatalErrorText(FatalError error, FatalTextSet set);
// The set of the system the program is built for.
std::string_view FatalErrorText(FatalError error);
inline constexpr std::string_view kFatalErrorCaption = "エラー";

// One line for standard error, with what the backend said when it says anything.
std::string FatalErrorLine(FatalError error, std::string_view detail = {});

// The first fatal error the engine reported; later ones are ignored. Set on the engine's
// thread, read on the thread that shuts down.
class FatalErrorLatch {
 public:
  // true when this is the first.
  bool Set(FatalError error) {
    int expected = -1;
    return value_.compare_exchange_strong(expected, static_cast<int>(error));
  }
  std::optional<FatalError> Get() const {
    const int value = value_.load();
    if (value < 0) return std::nullopt;
    return static_cast<FatalError>(value);
  }

 private:
  std::atomic<int> value_{-1};
};

}  // namespace quillaro
