// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Where a GUI program's own words go: the --version and --help texts and the errors met
// before the main window exists.
#pragma once

#include <string_view>

namespace quillaro {

enum class MessageKind { kInformation, kError };

// Written to standard output (kInformation) or standard error (kError) when the program
// has one (redirected to a file or a pipe, or the console of the program that started
// it, which it attaches to); otherwise shown in a message box captioned "Quillaro". `text`
// is UTF-8 with LF line ends.
void ShowUserMessage(std::string_view text, MessageKind kind);

}  // namespace quillaro
