// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The box that announces the end of a Windows program after a fatal engine error.
#pragma once

#include "engine/engine_host.h"

namespace quillaro {

// The Windows text of the error (app/shutdown/fatal_error_report.h) in a box without an
// owner: caption "エラー", the error icon and only an OK button. Returns when the user has
// closed it; the caller then ends the program.
void ShowFatalErrorBox(FatalError error);

}  // namespace quillaro
