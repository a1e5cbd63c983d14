// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The options a --help text lists, read back from its option column, for the checks that
// a parser takes every one of them.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace quillaro::test {

struct ListedOption {
  std::string name;       // "--screen"
  std::string valueName;  // "WxH"; empty for an option without a value
};

// Every name on the lines that begin "  -" or "  /": "  -h, --help   ..." gives "-h" and
// "--help"; "  --screen WxH   ..." gives "--screen" with "WxH".
inline std::vector<ListedOption> ListedOptions(const std::string& help) {
  std::vector<ListedOption> listed;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  -") && !line.starts_with("  /")) continue;
    std::string synopsis = line.substr(2, line.find("  ", 2) - 2);
    std::string valueName;
    if (const std::size_t space = synopsis.rfind(' ');
        space != std::string::npos && synopsis[space - 1] != ',') {
      valueName = synopsis.substr(space + 1);
      synopsis.erase(space);
    }
    std::istringstream names(synopsis);
    for (std::string name; std::getline(names, name, ',');) {
      if (name.starts_with(' ')) name.erase(0, 1);
      listed.push_back({name, valueName});
    }
  }
  return listed;
}

}  // namespace quillaro::test
