// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/uinput/uinput_session.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace quillaro {
namespace {

// Answers two questions about the session from environment strings and sysfs text files, without a
// display connection. ResolveScreenSize takes a usable request as it is, and otherwise asks
// DetectScreenSize, which reads each connector through FirstLine and ParseMode. A file that cannot
// be read yields an empty line, which neither equals "connected" nor parses as a mode, so the
// search simply moves on.
std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// "1920x1080" (a mode line may carry a suffix such as "i" for interlaced).
std::optional<ScreenSize> ParseMode(std::string_view text) {
  ScreenSize size;
  const char* end = text.data() + text.size();
  auto [afterWidth, e1] = std::from_chars(text.data(), end, size.width);
  // The test against end must come before the dereference: for "1920" there is no character after
  // the width.
  if (e1 != std::errc{} || afterWidth == end || *afterWidth != 'x') return std::nullopt;
  auto [afterHeight, e2] = std::from_chars(afterWidth + 1, end, size.height);
  // What follows the height is not checked, so "1920x1080i" gives 1920 and 1080.
  if (e2 != std::errc{} || size.width <= 0 || size.height <= 0) return std::nullopt;
  return size;
}

}  // namespace

bool IsWaylandSession(const char* xdgSessionType, const char* waylandDisplay) {
  if (xdgSessionType != nullptr && std::string_view(xdgSessionType) == "wayland") return true;
  return waylandDisplay != nullptr && waylandDisplay[0] != '\0';
}

std::optional<ScreenSize> DetectScreenSize(const std::string& drmClassDir) {
  std::error_code ec;
  std::vector<std::filesystem::path> connectors;
  // A folder that cannot be opened sets ec and leaves the list empty.
  for (std::filesystem::directory_iterator it(drmClassDir, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Connectors are "card<N>-<connector>"; the cards themselves have no status.
    if (it->path().filename().string().find('-') != std::string::npos) {
      connectors.push_back(it->path());
    }
  }
  // Directory order is unspecified; sorting makes the choice repeatable.
  std::sort(connectors.begin(), connectors.end());
  for (const auto& connector : connectors) {
    if (FirstLine(connector / "status") != "connected") continue;
    if (auto size = ParseMode(FirstLine(connector / "modes"))) return size;
  }
  return std::nullopt;
}

ScreenSize ResolveScreenSize(std::int32_t requestedWidth, std::int32_t requestedHeight,
                             const std::string& drmClassDir) {
  // One positive side is not enough: 1920x0 goes to detection and the 1920 is dropped.
  if (requestedWidth > 0 && requestedHeight > 0) return {requestedWidth, requestedHeight};
  return DetectScreenSize(drmClassDir).value_or(kFallbackScreenSize);
}

}  // namespace quillaro
