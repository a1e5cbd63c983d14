// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The test programs' main on Windows.
//
// Standard output is switched to binary so that a test program prints LF line ends as on
// Linux: ctest reads the test list and the results from it, and a CR at the end of a test
// name would make the name wrong.
//
// QUILLARO_EXPECT_ACP=N makes the program fail unless Windows runs it with the ANSI code
// page N, so a run meant for code page 932 cannot pass quietly under another one.
#include <windows.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (const char* expected = std::getenv("QUILLARO_EXPECT_ACP"); expected != nullptr) {
    if (std::to_string(::GetACP()) != expected) {
      std::fprintf(stderr, "the ANSI code page is %u, not %s (is the locale installed?)\n",
                   ::GetACP(), expected);
      return 1;
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
