// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The virtual controller's library on the host, as Wine's bus driver uses it: the file
// turned into the SDL events of attach, moves, presses and detach, the device's
// description, and the quit event pushed from another thread ending a wait. Built and run
// with the host's compiler by the windows preset; prints what failed and exits 1.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int g_failures = 0;

#define CHECK(condition)                                                   \
  do {                                                                     \
    if (!(condition)) {                                                    \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++g_failures;                                                        \
    }                                                                      \
  } while (false)

std::filesystem::path g_file;

void Write(const std::string& text) {
  const std::filesystem::path temporary = g_file.string() + ".new";
  std::ofstream(temporary, std::ios::binary) << text;
  std::filesystem::rename(temporary, g_file);
}

// Every event the library gives until it has none for a while.
std::vector<SDL_Event> Drain() {
  std::vector<SDL_Event> events;
  SDL_Event event;
  while (SDL_WaitEventTimeout(&event, 200) == 1) events.push_back(event);
  return events;
}

// The events of one change, without the repeats of the whole state after an attach.
std::vector<SDL_Event> Changes() {
  std::vector<SDL_Event> events;
  SDL_Event event;
  while (SDL_WaitEventTimeout(&event, 50) == 1) events.push_back(event);
  return events;
}

std::string Describe(const std::vector<SDL_Event>& events) {
  std::string text;
  for (const SDL_Event& e : events) {
    char item[64];
    switch (e.type) {
      case SDL_JOYDEVICEADDED:
        std::snprintf(item, sizeof item, "added(%d) ", e.jdevice.which);
        break;
      case SDL_JOYDEVICEREMOVED:
        std::snprintf(item, sizeof item, "removed(%d) ", e.jdevice.which);
        break;
      case SDL_JOYAXISMOTION:
        std::snprintf(item, sizeof item, "axis%d=%d ", e.jaxis.axis, e.jaxis.value);
        break;
      case SDL_JOYHATMOTION:
        std::snprintf(item, sizeof item, "hat=%d ", e.jhat.value);
        break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        std::snprintf(item, sizeof item, "b%d%s ", e.jbutton.button,
                      e.type == SDL_JOYBUTTONDOWN ? "+" : "-");
        break;
      default:
        std::snprintf(item, sizeof item, "type%x ", e.type);
        break;
    }
    text += item;
  }
  return text;
}

std::string Pad(const char* axes, int hat, const char* buttons) {
  return std::string("attached=1\nname=Check Pad\naxes=") + axes + "\nhat=" + std::to_string(hat) +
         "\nbuttons=" + buttons + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: virtual_pad_sdl_check FOLDER\n");
    return 2;
  }
  std::filesystem::remove_all(argv[1]);
  std::filesystem::create_directories(argv[1]);
  g_file = std::filesystem::path(argv[1]) / "state";
  setenv("QUILLARO_VIRTUAL_PAD", g_file.c_str(), 1);

  // No file: no controller.
  CHECK(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0);
  const Uint32 quit = SDL_RegisterEvents(1);
  CHECK(quit >= SDL_USEREVENT && quit != ~0U);
  CHECK(Drain().empty());
  CHECK(SDL_JoystickOpen(0) == nullptr);

  // Attached at rest, with a state that the driver reads when it opens the device.
  Write(Pad("100,-100,0,0,0,0,0,32767", 0, "00000000"));
  std::vector<SDL_Event> events = Changes();
  CHECK(!events.empty() && events[0].type == SDL_JOYDEVICEADDED && events[0].jdevice.which == 0);
  SDL_Joystick* joystick = SDL_JoystickOpen(0);
  CHECK(joystick != nullptr);
  CHECK(std::strcmp(SDL_JoystickName(joystick), "Check Pad") == 0);
  CHECK(SDL_JoystickNumAxes(joystick) == 8 && SDL_JoystickNumHats(joystick) == 1 &&
        SDL_JoystickNumButtons(joystick) == 32 && SDL_JoystickNumBalls(joystick) == 0);
  CHECK(SDL_JoystickGetAxis(joystick, 0) == 100 && SDL_JoystickGetAxis(joystick, 7) == 32767);
  CHECK(SDL_IsGameController(0) == SDL_FALSE && SDL_JoystickIsHaptic(joystick) == 0);
  CHECK(SDL_JoystickGetVendor(joystick) == 0x1209 && SDL_JoystickGetProduct(joystick) == 0x0001);
  const SDL_JoystickID first = SDL_JoystickInstanceID(joystick);
  const std::string firstSerial = SDL_JoystickGetSerial(joystick);
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
  CHECK(std::strlen(guid) == 32);
  // The whole state again now and then, for a driver that drops what came before it
  // started the device.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const std::string repeat = Describe(Changes());
  CHECK(repeat.find("axis0=100 ") != std::string::npos &&
        repeat.find("hat=0 ") != std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  Drain();

  // Each change: exactly its events, in the order axes, hat, buttons.
  Write(Pad("100,-100,0,0,0,0,0,32767", 2, "80000005"));
  CHECK(Describe(Drain()) == "hat=2 b0+ b2+ b31+ ");
  Write(Pad("-32768,-100,0,0,0,0,0,32767", 2, "80000001"));
  CHECK(Describe(Drain()) == "axis0=-32768 b2- ");
  Write(Pad("-32768,-100,0,0,0,0,0,32767", 2, "ffffffff"));
  CHECK(Describe(Drain()).size() ==
        std::string("b1+ ").size() * 9 + std::string("b10+ ").size() * 21);
  Write(Pad("0,0,0,0,0,0,0,0", 0, "00000000"));
  events = Drain();
  CHECK(events.size() == 3 + 1 + 32);

  // Lines that do not parse keep their values; a missing file changes nothing.
  Write("attached=1\naxes=1,2,3\nhat=99\nbuttons=zz\n");
  CHECK(Drain().empty());
  std::filesystem::remove(g_file);
  CHECK(Drain().empty());
  CHECK(SDL_JoystickGetAxis(joystick, 0) == 0);

  // Detach, then a new device for each attach.
  Write("attached=0\n");
  events = Drain();
  CHECK(events.size() == 1 && events[0].type == SDL_JOYDEVICEREMOVED &&
        events[0].jdevice.which == first);
  CHECK(SDL_JoystickOpen(0) == nullptr);
  Write(Pad("0,0,0,0,0,0,0,0", 0, "00000000"));
  events = Changes();
  CHECK(!events.empty() && events[0].type == SDL_JOYDEVICEADDED);
  joystick = SDL_JoystickOpen(0);
  CHECK(joystick != nullptr && SDL_JoystickInstanceID(joystick) != first);
  CHECK(joystick != nullptr && SDL_JoystickGetSerial(joystick) != firstSerial);

  // The driver's stop: its quit event, pushed from another thread, ends a long wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  Drain();
  std::thread stopper([quit] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_Event event{};
    event.type = quit;
    SDL_PushEvent(&event);
  });
  SDL_Event event{};
  const auto start = std::chrono::steady_clock::now();
  const int got = SDL_WaitEventTimeout(&event, 5000);
  stopper.join();
  CHECK(got == 1 && event.type == quit);
  CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(2));

  std::filesystem::remove_all(argv[1]);
  if (g_failures != 0) return 1;
  std::printf("virtual controller: all checks passed\n");
  return 0;
}
