// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/uinput/uinput_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace quillaro {
namespace {

TEST(UinputSession, WaylandIsTheSessionTypeOrASetWaylandDisplay) {
  const struct {
    const char* sessionType;
    const char* waylandDisplay;
    bool wayland;
  } cases[] = {
      {"wayland", nullptr, true}, {"x11", "wayland-0", true},  {nullptr, "wayland-1", true},
      {"x11", nullptr, false},    {"tty", nullptr, false},     {nullptr, nullptr, false},
      {"x11", "", false},         {"Wayland", nullptr, false},
  };
  // Either sign is enough: "x11" with a set display counts as Wayland. An empty display counts as
  // unset, and the session type is matched with case, so "Wayland" alone does not count.
  for (const auto& c : cases) {
    EXPECT_EQ(IsWaylandSession(c.sessionType, c.waylandDisplay), c.wayland)
        << (c.sessionType ? c.sessionType : "(unset)") << " / "
        << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
  }
}

// Builds a small tree shaped like the kernel's DRM directory, with one subdirectory per connector
// holding its status and modes files.
class DrmTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillaro-drm-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The status gets its newline here, but modes is written as given, so a caller can leave the
  // file empty.
  void Connector(const std::string& name, const std::string& status, const std::string& modes) {
    std::filesystem::create_directories(root_ / name);
    std::ofstream(root_ / name / "status") << status << "\n";
    std::ofstream(root_ / name / "modes") << modes;
  }

  std::filesystem::path root_;
};

TEST_F(DrmTree, TheFirstConnectedConnectorsPreferredModeIsTheScreen) {
  std::filesystem::create_directories(root_ / "card0");  // the card itself: no status
  Connector("card0-eDP-1", "disconnected", "1366x768\n");
  Connector("card0-HDMI-A-2", "connected", "garbage\n");
  Connector("card0-HDMI-A-1", "connected", "2560x1440\n1920x1080\n");
  Connector("card1-DP-1", "connected", "3840x2160\n");
  // By name, card0-HDMI-A-1 comes before card0-HDMI-A-2 and card1-DP-1, although card0-HDMI-A-2
  // was created earlier. Its first line, 2560x1440, wins over the later 1920x1080.
  EXPECT_EQ(DetectScreenSize(root_), (ScreenSize{2560, 1440}));
  EXPECT_EQ(ResolveScreenSize(0, 0, root_), (ScreenSize{2560, 1440}));
  EXPECT_EQ(ResolveScreenSize(1024, 768, root_), (ScreenSize{1024, 768}));
  // A given size counts only when both numbers are set; with a height of 0 the width 1024 is
  // dropped too and detection decides.
  EXPECT_EQ(ResolveScreenSize(1024, 0, root_), (ScreenSize{2560, 1440}));
}

TEST_F(DrmTree, WithoutAReadableModeTheFallbackSizeIsUsed) {
  Connector("card0-HDMI-A-1", "connected", "");
  // This has the form of a mode, but a zero size is not accepted as a screen.
  Connector("card0-DP-1", "connected", "0x0\n");
  Connector("card0-DP-2", "disconnected", "1920x1200\n");
  EXPECT_EQ(DetectScreenSize(root_), std::nullopt);
  EXPECT_EQ(ResolveScreenSize(0, 0, root_), kFallbackScreenSize);
  // A missing directory gives no size, just like a tree without a usable mode.
  EXPECT_EQ(DetectScreenSize((root_ / "absent").string()), std::nullopt);
}

}  // namespace
}  // namespace quillaro
