// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the output choice needs to know about the session when no display can be asked:
// whether it is a Wayland session, and the screen size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillaro {

// A Wayland session: XDG_SESSION_TYPE is "wayland" or WAYLAND_DISPLAY is set and not
// empty. Either value may be null (unset). XTest on such a session reaches only the X
// clients of its X server, so automatic output chooses uinput there.
bool IsWaylandSession(const char* xdgSessionType, const char* waylandDisplay);

struct ScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

inline constexpr ScreenSize kFallbackScreenSize{1920, 1080};

// The preferred mode of the first connected display connector (in name order) under a
// DRM sysfs folder; nullopt when none can be read.
std::optional<ScreenSize> DetectScreenSize(const std::string& drmClassDir = "/sys/class/drm");

// The requested size when both sides are positive, otherwise the detected one, otherwise
// kFallbackScreenSize.
ScreenSize ResolveScreenSize(std::int32_t requestedWidth, std::int32_t requestedHeight,
                             const std::string& drmClassDir = "/sys/class/drm");

}  // namespace quillaro
