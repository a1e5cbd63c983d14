// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A controller for the real program where no device can be made: preloaded (LD_PRELOAD),
// it attaches one of SDL's virtual joysticks when the program sets up SDL's joystick
// subsystem, with the inputs that QUILLARO_VIRTUAL_PAD lists held from the start: button
// numbers, and "x" for the stick pushed fully right (for example "0,x"). Without the
// variable nothing changes.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kButtons = 16;
constexpr int kAxes = 2;

void AttachPad(const char* held) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, 0);
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (pad == nullptr) return;
  // The subsystem closes it when it is shut down.
  const std::string list(held);
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, comma - start);
    if (item == "x") {
      SDL_JoystickSetVirtualAxis(pad, 0, SDL_JOYSTICK_AXIS_MAX);
    } else if (!item.empty()) {
      SDL_JoystickSetVirtualButton(pad, std::atoi(item.c_str()), SDL_PRESSED);
    }
    start = comma + 1;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int SDL_InitSubSystem(Uint32 flags) {
  using InitFn = int (*)(Uint32);
  static const InitFn next = reinterpret_cast<InitFn>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
  const int result = next(flags);
  const char* held = std::getenv("QUILLARO_VIRTUAL_PAD");
  if (result == 0 && (flags & SDL_INIT_JOYSTICK) != 0 && held != nullptr) AttachPad(held);
  return result;
}
