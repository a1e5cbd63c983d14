// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// An option as --help shows it, and the help's option list made from them. The options of
// every program come from its command-line definition (command_line.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillaro {

struct CliOption {
  std::vector<std::string> names;  // as written on the command line: "-h", "--help"
  std::string valueName;           // "DIR" for an option that takes a value; else empty
  std::string description;         // filled into the help's lines
  // Lines shown as they stand below the description (a default that names a folder of
  // this machine, which no line break may split).
  std::vector<std::string> details;
};

// A parser's options, in the order the help lists them.
using CliOptions = std::vector<const CliOption*>;

// The option one of whose names is `name` exactly; nullptr when none.
const CliOption* FindCliOption(const CliOptions& options, std::string_view name);

// "-h, --help", "--settings-dir DIR": how the option is written.
std::string CliOptionSynopsis(const CliOption& option);

// The options as two columns, one option after the other: its synopsis, then its
// description filled into lines of at most 79 characters where the words allow it, then
// its details. Widths are counted in bytes: synopses and descriptions are ASCII.
std::string CliOptionList(const CliOptions& options);

// Every name of every option, in the table's order.
std::vector<std::string> CliOptionNames(const CliOptions& options);

}  // namespace quillaro
