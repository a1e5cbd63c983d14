// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/cli_options.h"

#include <algorithm>

namespace quillaro {

// Names must match in full and in case. If two options share a name, the earlier one in the list
// wins; null means no option has it.
const CliOption* FindCliOption(const CliOptions& options, std::string_view name) {
  for (const CliOption* option : options) {
    if (std::find(option->names.begin(), option->names.end(), name) != option->names.end()) {
      return option;
    }
  }
  return nullptr;
}

std::string CliOptionSynopsis(const CliOption& option) {
  std::string text;
  for (const std::string& name : option.names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  if (!option.valueName.empty()) text += ' ' + option.valueName;
  return text;
}

std::string CliOptionList(const CliOptions& options) {
  constexpr std::size_t kHelpWidth = 79;
  std::size_t synopsisWidth = 0;
  for (const CliOption* option : options) {
    synopsisWidth = std::max(synopsisWidth, CliOptionSynopsis(*option).size());
  }
  // Two spaces of indent and two of gap: a widest synopsis of 10 gives column 14. No synopsis
  // reaches past it, so the resize below only pads and never cuts.
  const std::size_t column = 2 + synopsisWidth + 2;
  std::string text;
  for (const CliOption* option : options) {
    std::string line = "  " + CliOptionSynopsis(*option);
    line.resize(column, ' ');
    bool lineHasWord = false;
    std::size_t start = 0;
    while (start < option->description.size()) {
      std::size_t end = option->description.find(' ', start);
      if (end == std::string::npos) end = option->description.size();
      const std::string_view word(option->description.data() + start, end - start);
      start = end + 1;
      // Two spaces in a row yield an empty word, skipped so that gaps collapse to one space.
      if (word.empty()) continue;
      // A line of exactly 79 bytes still fits. The first word on a line is placed untested, so an
      // overlong one overflows instead of leaving a blank line before it.
      if (lineHasWord && line.size() + 1 + word.size() > kHelpWidth) {
        text += line + '\n';
        line.assign(column, ' ');
        lineHasWord = false;
      }
      if (lineHasWord) line += ' ';
      line += word;
      lineHasWord = true;
    }
    text += line + '\n';
    // Details are not wrapped, only indented to the description's column.
    for (const std::string& detail : option->details) {
      text += std::string(column, ' ') + detail + '\n';
    }
  }
  return text;
}

std::vector<std::string> CliOptionNames(const CliOptions& options) {
  std::vector<std::string> names;
  for (const CliOption* option : options) {
    names.insert(names.end(), option->names.begin(), option->names.end());
  }
  return names;
}

}  // namespace quillaro
