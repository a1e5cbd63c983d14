// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Screenshots of Wine's desktop for the tests: the whole screen as a PNG file.
#pragma once

#include <filesystem>

namespace quillaro::test {

// The screen as it is now, written to `file` (an uncompressed PNG). false when the screen
// could not be read or the file not written.
bool SaveScreenshot(const std::filesystem::path& file);

// <build>/screenshots, where the tests leave their pictures.
std::filesystem::path ScreenshotDir();

}  // namespace quillaro::test
