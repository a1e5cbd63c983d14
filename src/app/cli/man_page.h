// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The synopsis and the OPTIONS section of a program's man page, made from its command-line
// definition at build time, so that the page cannot list an option, a backend or a mode
// that the program lacks, nor leave one out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/cli/command_line.h"

namespace quillaro {

// `page` is the page's source: in its OPTIONS section a line "@option NAME" opens the item
// of the option NAME (its name without dashes), and the lines up to the next such line or
// section are the item's text; a line "@output-backends" within it stands for the list of
// the backends --output takes; a line "@synopsis" stands for one line for each mode with
// the options it takes. Returns the page with each item's tag (.TP and the option as
// written), in the program's order, the backends and the synopsis filled in; nullopt with
// `error` set when an option of the program has no item, an item names no option of the
// program, or an item's line is left over.
std::optional<std::string> FillManPageOptions(std::string_view page, CliProgram program,
                                              std::string& error);

}  // namespace quillaro
