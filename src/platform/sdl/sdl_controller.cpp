// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_controller.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace quillaro {

std::int32_t ScaleSdlAxis(std::int16_t value) {
  // Integer rounding of v * 1000 / d, half away from zero: (2 * |v| * 1000 + d) / (2 * d).
  const std::int32_t v = value;
  if (v < 0) return -((-v * 2000 + 32768) / 65536);
  return (v * 2000 + 32767) / 65534;
}

std::uint32_t PovFromSdlHat(std::uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return kPovCentred;
  }
}

SdlController::~SdlController() {
  Close();
  Free();
}

bool SdlController::Init() {
  if (initialised_) return true;
  initError_.clear();
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The program handles its own stop signals; SDL's would turn them into SDL_QUIT events
  // that nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The kernel's layout for every pad: SDL's HIDAPI drivers, used only where the user can
  // read hidraw, renumber buttons and turn some D-pads into buttons, so that one pad would
  // give different numbers (and no hat) from one machine to the next.
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    // SDL_GetError is only meaningful right after a failed call.
    initError_ = SDL_GetError();
    if (initError_.empty()) initError_ = "SDL_InitSubSystem(SDL_INIT_JOYSTICK) failed";
    return false;
  }
  // Nobody pumps SDL's event queue; queued joystick events would only pile up.
  SDL_JoystickEventState(SDL_IGNORE);
  wait_.Start();
  initialised_ = true;
  return true;
}

ControllerSource::OpenResult SdlController::Open() {
  if (!initialised_) return OpenResult::kFailed;
  if (joystick_ != nullptr) return OpenResult::kOpened;
  SDL_JoystickUpdate();  // picks up devices attached or removed since the last look
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    SDL_Joystick* joystick = SDL_JoystickOpen(i);
    if (joystick == nullptr) continue;  // try the next one, like a device that fails to open
    joystick_ = joystick;
    axes_ = std::max(SDL_JoystickNumAxes(joystick), 0);
    hats_ = std::max(SDL_JoystickNumHats(joystick), 0);
    buttons_ = std::max(SDL_JoystickNumButtons(joystick), 0);
    caps_ = ControllerCaps{};
    for (int a = 0; a < kJoyAxisCount; ++a) caps_.hasAxis[static_cast<std::size_t>(a)] = a < axes_;
    caps_.dwPOVs = hats_;
    caps_.dwButtons = buttons_;
    WatchForInput();
    return OpenResult::kOpened;
  }
  return OpenResult::kNoController;
}

void SdlController::WatchForInput() {
  // The event device node that SDL reads the joystick from; a joystick of SDL's own (a
  // virtual one) has none, and is then read on every tick.
#if SDL_VERSION_ATLEAST(2, 24, 0)
  const char* path = SDL_JoystickPath(joystick_);
  wait_.WatchDevice(path != nullptr && std::string_view(path).starts_with("/dev/") ? path : "");
#else
  wait_.WatchDevice("");
#endif
}

bool SdlController::Read(DIJOYSTATE2& state) {
  if (joystick_ == nullptr) return false;
  // First what the device reported so far, then SDL's own reading: input that comes after
  // this point ends the next wait.
  wait_.Drain();
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(joystick_)) return false;

  DIJOYSTATE2 read{};
  std::int32_t* const axes[kJoyAxisCount] = {&read.lX,           &read.lY,          &read.lZ,
                                             &read.lRx,          &read.lRy,         &read.lRz,
                                             &read.rglSlider[0], &read.rglSlider[1]};
  const int axisCount = std::min(axes_, static_cast<int>(kJoyAxisCount));
  for (int a = 0; a < axisCount; ++a) *axes[a] = ScaleSdlAxis(SDL_JoystickGetAxis(joystick_, a));

  const int hatCount = std::min(hats_, static_cast<int>(read.rgdwPOV.size()));
  for (std::size_t h = 0; h < read.rgdwPOV.size(); ++h) {
    read.rgdwPOV[h] = static_cast<int>(h) < hatCount
                          ? PovFromSdlHat(SDL_JoystickGetHat(joystick_, static_cast<int>(h)))
                          : kPovCentred;
  }

  const int buttonCount = std::min(buttons_, kJoyButtonCount);
  for (int b = 0; b < buttonCount; ++b) {
    read.rgbButtons[static_cast<std::size_t>(b)] = SDL_JoystickGetButton(joystick_, b) ? 0x80 : 0;
  }
  state = read;
  return true;
}

void SdlController::Close() {
  if (joystick_ == nullptr) return;
  wait_.WatchDevice("");
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  axes_ = hats_ = buttons_ = 0;
  caps_ = ControllerCaps{};
}

void SdlController::Free() {
  if (!initialised_) return;
  Close();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  wait_.Stop();
  initialised_ = false;
}

}  // namespace quillaro
