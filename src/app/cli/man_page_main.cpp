// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Run at build time: quillaro_man_page SOURCE PAGE writes the man page of quillaro with
// its OPTIONS section filled from the command line's definition (man_page.h).
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/cli/man_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quillaro_man_page SOURCE PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream source;
  if (in.is_open()) source << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    std::cerr << "quillaro_man_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string error;
  const std::optional<std::string> page =
      quillaro::FillManPageOptions(source.str(), quillaro::CliProgram::kQuillaro, error);
  if (!page) {
    std::cerr << "quillaro_man_page: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *page;
  out.close();
  if (!out) {
    std::cerr << "quillaro_man_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
