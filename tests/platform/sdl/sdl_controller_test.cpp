// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace quillaro {
namespace {

TEST(SdlScaling, AxisValuesMapOntoTheEngineRangeRoundingHalfAwayFromZero) {
  struct Case {
    std::int16_t sdl;
    std::int32_t engine;
  };
  const Case cases[] = {
      {-32768, -1000}, {-32767, -1000}, {-16384, -500}, {-2048, -63},  // -62.5
      {-17, -1},       {-16, 0},        {0, 0},         {16, 0},
      {17, 1},         {16384, 500},    {32766, 1000},  {32767, 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleSdlAxis(c.sdl), c.engine) << c.sdl;
  // Monotonic over the whole range: a growing axis never reads smaller.
  std::int32_t last = ScaleSdlAxis(-32768);
  for (int v = -32767; v <= 32767; ++v) {
    const std::int32_t now = ScaleSdlAxis(static_cast<std::int16_t>(v));
    ASSERT_GE(now, last) << v;
    last = now;
  }
}

TEST(SdlScaling, HatPositionsAreHundredthsOfADegreeClockwiseFromUp) {
  struct Case {
    std::uint8_t hat;
    std::uint32_t pov;
  };
  const Case cases[] = {
      {SDL_HAT_CENTERED, kPovCentred}, {SDL_HAT_UP, 0},
      {SDL_HAT_RIGHTUP, 4500},         {SDL_HAT_RIGHT, 9000},
      {SDL_HAT_RIGHTDOWN, 13500},      {SDL_HAT_DOWN, 18000},
      {SDL_HAT_LEFTDOWN, 22500},       {SDL_HAT_LEFT, 27000},
      {SDL_HAT_LEFTUP, 31500},         {SDL_HAT_UP | SDL_HAT_DOWN, kPovCentred},
  };
  for (const Case& c : cases) EXPECT_EQ(PovFromSdlHat(c.hat), c.pov) << int(c.hat);
}

// SDL's virtual joysticks stand in for real pads. The test holds its own handle on each
// pad to set its inputs; SDL hands the controller the same device when it opens it.
class SdlControllerTest : public ::testing::Test {
 protected:
  struct Pad {
    int deviceIndex;
    SDL_Joystick* handle;
  };

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ASSERT_TRUE(controller_.Init()) << controller_.InitError();
  }
  void TearDown() override {
    controller_.Free();
    for (SDL_Joystick* handle : handles_) SDL_JoystickClose(handle);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  Pad Attach(int axes, int buttons, int hats) {
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    EXPECT_NE(handle, nullptr) << SDL_GetError();
    handles_.push_back(handle);
    return {index, handle};
  }
  // Removes a pad; the device indices of later pads shift down by one.
  static void Detach(const Pad& pad) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad.handle);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        ASSERT_EQ(SDL_JoystickDetachVirtual(i), 0) << SDL_GetError();
        return;
      }
    }
    FAIL() << "pad not attached";
  }

  SdlController controller_;
  std::vector<SDL_Joystick*> handles_;
};

TEST_F(SdlControllerTest, WithNothingAttachedOpenFindsNoControllerEveryTime) {
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_EQ(controller_.Open(), ControllerSource::OpenResult::kNoController);
    EXPECT_FALSE(controller_.IsOpen());
  }
  EXPECT_EQ(controller_.Caps(), ControllerCaps{});
  DIJOYSTATE2 state{};
  state.lX = 7;
  EXPECT_FALSE(controller_.Read(state));
  EXPECT_EQ(state.lX, 7);
}

TEST_F(SdlControllerTest, ReadsEveryAxisTheFirstHatAndAllButtons) {
  // More axes and buttons than the record holds: the extra ones are ignored.
  Pad pad = Attach(10, 130, 2);
  ASSERT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
  ASSERT_TRUE(controller_.IsOpen());

  const std::int16_t values[10] = {-32768, 32767, 0, -16384, 16384, 100, -100, 32766, 5, 6};
  for (int a = 0; a < 10; ++a) SDL_JoystickSetVirtualAxis(pad.handle, a, values[a]);
  SDL_JoystickSetVirtualHat(pad.handle, 0, SDL_HAT_RIGHTDOWN);
  for (int b : {0, 7, 31, 127, 129}) SDL_JoystickSetVirtualButton(pad.handle, b, SDL_PRESSED);

  DIJOYSTATE2 state{};
  ASSERT_TRUE(controller_.Read(state));
  EXPECT_EQ(state.lX, -1000);
  EXPECT_EQ(state.lY, 1000);
  EXPECT_EQ(state.lZ, 0);
  EXPECT_EQ(state.lRx, -500);
  EXPECT_EQ(state.lRy, 500);
  EXPECT_EQ(state.lRz, 3);
  EXPECT_EQ(state.rglSlider[0], -3);
  EXPECT_EQ(state.rglSlider[1], 1000);
  EXPECT_EQ(state.rgdwPOV[0], 13500u);
  EXPECT_EQ(state.rgdwPOV[1], kPovCentred);  // second hat, centred
  EXPECT_EQ(state.rgdwPOV[2], kPovCentred);  // no such hat
  for (int b = 0; b < kJoyButtonCount; ++b) {
    const bool pressed = b == 0 || b == 7 || b == 31 || b == 127;
    EXPECT_EQ(state.rgbButtons[static_cast<std::size_t>(b)], pressed ? 0x80 : 0) << b;
  }

  ControllerCaps caps = controller_.Caps();
  for (bool has : caps.hasAxis) EXPECT_TRUE(has);
  EXPECT_EQ(caps.dwPOVs, 2);
  EXPECT_EQ(caps.dwButtons, 130);

  // A release is seen by the next read.
  SDL_JoystickSetVirtualButton(pad.handle, 7, SDL_RELEASED);
  SDL_JoystickSetVirtualHat(pad.handle, 0, SDL_HAT_CENTERED);
  ASSERT_TRUE(controller_.Read(state));
  EXPECT_EQ(state.rgbButtons[7], 0);
  EXPECT_EQ(state.rgbButtons[0], 0x80);
  EXPECT_EQ(state.rgdwPOV[0], kPovCentred);
}

TEST_F(SdlControllerTest, APadWithFewAxesAndNoHatLeavesTheRestNeutral) {
  Pad pad = Attach(2, 4, 0);
  ASSERT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
  SDL_JoystickSetVirtualAxis(pad.handle, 1, -32768);
  DIJOYSTATE2 state{};
  state.lZ = 99;  // stale values from an earlier pad do not survive a read
  ASSERT_TRUE(controller_.Read(state));
  EXPECT_EQ(state.lY, -1000);
  EXPECT_EQ(state.lZ, 0);
  for (std::uint32_t pov : state.rgdwPOV) EXPECT_EQ(pov, kPovCentred);

  ControllerCaps caps = controller_.Caps();
  ControllerCaps expected{};
  expected.hasAxis[AXIS_X] = expected.hasAxis[AXIS_Y] = true;
  expected.dwButtons = 4;
  EXPECT_EQ(caps, expected);
}

TEST_F(SdlControllerTest, ADetachedPadFailsItsReadAndIsLookedForAgain) {
  Pad pad = Attach(2, 4, 1);
  ASSERT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
  SDL_JoystickSetVirtualButton(pad.handle, 2, SDL_PRESSED);
  DIJOYSTATE2 state{};
  ASSERT_TRUE(controller_.Read(state));

  Detach(pad);
  DIJOYSTATE2 after = state;
  EXPECT_FALSE(controller_.Read(after));
  EXPECT_EQ(after, state);  // a failed read leaves the record alone

  controller_.Close();
  EXPECT_FALSE(controller_.IsOpen());
  EXPECT_EQ(controller_.Caps(), ControllerCaps{});
  EXPECT_EQ(controller_.Open(), ControllerSource::OpenResult::kNoController);

  // Plugged in again later: the next look finds it.
  Attach(2, 4, 1);
  EXPECT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
}

TEST_F(SdlControllerTest, OfTwoPadsTheFirstInEnumerationOrderIsTaken) {
  Pad first = Attach(2, 8, 0);
  Pad second = Attach(2, 8, 0);
  SDL_JoystickSetVirtualButton(first.handle, 1, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(second.handle, 5, SDL_PRESSED);

  ASSERT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
  DIJOYSTATE2 state{};
  ASSERT_TRUE(controller_.Read(state));
  EXPECT_EQ(state.rgbButtons[1], 0x80);
  EXPECT_EQ(state.rgbButtons[5], 0);

  // The first one goes away: the second is taken at the next look.
  Detach(first);
  EXPECT_FALSE(controller_.Read(state));
  controller_.Close();
  ASSERT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
  ASSERT_TRUE(controller_.Read(state));
  EXPECT_EQ(state.rgbButtons[1], 0);
  EXPECT_EQ(state.rgbButtons[5], 0x80);
}

TEST_F(SdlControllerTest, AsksForTheKernelsLayoutNotSdlsOwnDrivers) {
  // With HIDAPI on, a pad that the user can read through hidraw changes its numbering.
  EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_JOYSTICK_HIDAPI, SDL_TRUE));
}

TEST_F(SdlControllerTest, FreeReleasesTheBackendAndInitStartsItAgain) {
  Attach(2, 4, 0);
  ASSERT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
  controller_.Free();
  EXPECT_FALSE(controller_.IsOpen());
  EXPECT_EQ(controller_.Open(), ControllerSource::OpenResult::kFailed);  // not initialised
  ASSERT_TRUE(controller_.Init());
  EXPECT_EQ(controller_.Open(), ControllerSource::OpenResult::kOpened);
}

}  // namespace
}  // namespace quillaro
