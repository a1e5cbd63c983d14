// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A model's message box: MessageBoxW owned by the asking window, with the request's text,
// caption ("Quillaro" when empty), icon and buttons; a modal run that can be ended from
// outside (it then answers as its close box would, CancelAnswer).
#pragma once

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/page_model.h"

#include <windows.h>

namespace quillaro {

int ShowMessageBox(HWND owner, const MessageRequest& request);
// The answer of a box closed without a choice: its cancel choice (IDCANCEL, IDNO for Yes
// and No), or its only button.
int CancelAnswer(MessageButtons buttons);
// The MessageBoxW style of a request.
UINT MessageBoxStyle(const MessageRequest& request);

}  // namespace quillaro
