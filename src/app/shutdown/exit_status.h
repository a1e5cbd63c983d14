// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's exit statuses, the same in every mode and in the manual page.
#pragma once

namespace quillaro {

inline constexpr int kExitOk = 0;
// A fatal engine error; the X display closed under the program; --quit with no running
// copy; a running copy that does not answer.
inline constexpr int kExitFailure = 1;
// A bad command line, an unusable settings folder, an output that cannot start.
inline constexpr int kExitBadUsage = 2;

}  // namespace quillaro
