// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Standard output and standard error as streams made on their first use, so that a
// program that prints nothing never pays for a stream's locale and facets (the standard
// stream objects are set up at start in every program that includes <iostream>).
// They write through the C library's stdout and stderr at once, as the standard streams
// do while they are synchronised with stdio: their text keeps its order with anything
// else written there, and stdout's buffer is flushed when the program exits. Standard
// error flushes standard output before it writes (as std::cerr is tied to std::cout).
#pragma once

#include <iosfwd>

namespace quillaro {

std::ostream& StandardOutput();
std::ostream& StandardError();

}  // namespace quillaro
