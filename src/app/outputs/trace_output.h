// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The trace output of every platform's output factory.
#pragma once

#include <iosfwd>
#include <optional>

#include "app/outputs/output_factory.h"

namespace quillaro {

// The trace sink on the request's stream and clock, on the request's screen or the
// simulation's default 1024 x 768, its cursor in the middle. On failure writes one message
// to `err` and returns nullopt.
std::optional<OutputBundle> CreateTraceOutput(const OutputRequest& request, std::ostream& err);

}  // namespace quillaro
