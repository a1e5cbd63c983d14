// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A stand-in for libSDL2-2.0.so.0 that presents one virtual game controller to Wine's
// bus driver for game controllers, which serves it to Windows programs through Wine's
// HID and DirectInput layers. Only the calls that driver makes exist here.
//
// The controller's state is a small text file named by QUILLARO_VIRTUAL_PAD, written
// by the test (replaced whole, by a rename, so that a half-written file is never read):
//
//   attached=1
//   name=Quillaro Test Pad
//   axes=0,0,0,0,0,0,0,0     eight axes, -32768..32767: X Y Z Rx Ry Rz slider dial
//   hat=0                    SDL_HAT_* bits: 1 up, 2 right, 4 down, 8 left
//   buttons=00000000         32 buttons, hexadecimal, bit i = button i pressed
//
// Until the file exists, or with attached=0, there is no controller. Each change of the file
// becomes the SDL events a real device would give (added, removed, axis, hat, button), so the
// driver needs no polling; lines that do not parse leave their value as it was.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

struct _SDL_Joystick {
  SDL_JoystickID instance;
};

namespace {

constexpr int kAxes = 8;
constexpr int kButtons = 32;
constexpr int kHats = 1;

struct PadState {
  bool attached = false;
  std::string name = "Quillaro Test Pad";
  std::array<Sint16, kAxes> axes{};
  Uint8 hat = SDL_HAT_CENTERED;
  std::uint32_t buttons = 0;
};

std::mutex g_mutex;
PadState g_state;                // as last read from the file
SDL_JoystickID g_instance = -1;  // of the attached controller; a new one on every attach
SDL_JoystickID g_nextInstance = 0;
_SDL_Joystick g_joystick{};
std::deque<SDL_Event> g_queue;
Uint32 g_nextUserEvent = SDL_USEREVENT;
int g_wakePipe[2] = {-1, -1};
int g_inotify = -1;
bool g_initialised = false;
std::string g_file;
std::string g_nameCopy;  // what SDL_JoystickName hands out; lives until the next attach
Uint32 g_attachedAt = 0;
Uint32 g_lastRefresh = 0;
// The driver starts a device a moment after it was added and drops its events until
// then: for this long after an attach, the whole state is given again now and then.
constexpr Uint32 kRefreshForMs = 2000;
constexpr Uint32 kRefreshEveryMs = 100;
const auto g_start = std::chrono::steady_clock::now();

bool ParseLong(const std::string& text, int base, long long low, long long high, long long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, base);
  if (errno != 0 || end == nullptr || *end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

// The file's state over `previous`. A file that is missing for a moment (being replaced)
// changes nothing; only attached=0 detaches.
PadState ReadStateFile(const PadState& previous) {
  PadState next = previous;
  std::ifstream in(g_file);
  if (!in) return next;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    long long number = 0;
    if (key == "attached") {
      if (ParseLong(value, 10, 0, 1, &number)) next.attached = number == 1;
    } else if (key == "name") {
      if (!value.empty()) next.name = value;
    } else if (key == "axes") {
      std::array<Sint16, kAxes> axes = next.axes;
      std::stringstream parts(value);
      std::string part;
      int index = 0;
      bool good = true;
      while (std::getline(parts, part, ',') && index < kAxes) {
        if (!ParseLong(part, 10, -32768, 32767, &number)) {
          good = false;
          break;
        }
        axes[index++] = static_cast<Sint16>(number);
      }
      if (good && index == kAxes) next.axes = axes;
    } else if (key == "hat") {
      if (ParseLong(value, 10, 0, 15, &number)) next.hat = static_cast<Uint8>(number);
    } else if (key == "buttons") {
      if (ParseLong(value, 16, 0, 0xFFFFFFFFLL, &number))
        next.buttons = static_cast<std::uint32_t>(number);
    }
  }
  return next;
}

void Push(const SDL_Event& event) {
  g_queue.push_back(event);
}

// The events that take the device from `g_state` to `next`; `g_state` becomes `next`.
void Apply(const PadState& next) {
  const Uint32 now = SDL_GetTicks();
  if (g_state.attached && !next.attached) {
    SDL_Event event{};
    event.jdevice.type = SDL_JOYDEVICEREMOVED;
    event.jdevice.timestamp = now;
    event.jdevice.which = g_instance;
    Push(event);
    g_instance = -1;
  }
  if (!g_state.attached && next.attached) {
    // The driver reads the whole state when it opens the device; events then follow.
    g_instance = g_nextInstance++;
    g_nameCopy = next.name;
    g_attachedAt = now;
    g_lastRefresh = now;
    g_state = next;
    SDL_Event event{};
    event.jdevice.type = SDL_JOYDEVICEADDED;
    event.jdevice.timestamp = now;
    event.jdevice.which = 0;  // the device index
    Push(event);
    return;
  }
  if (next.attached) {
    for (int i = 0; i < kAxes; ++i) {
      if (next.axes[i] == g_state.axes[i]) continue;
      SDL_Event event{};
      event.jaxis.type = SDL_JOYAXISMOTION;
      event.jaxis.timestamp = now;
      event.jaxis.which = g_instance;
      event.jaxis.axis = static_cast<Uint8>(i);
      event.jaxis.value = next.axes[i];
      Push(event);
    }
    if (next.hat != g_state.hat) {
      SDL_Event event{};
      event.jhat.type = SDL_JOYHATMOTION;
      event.jhat.timestamp = now;
      event.jhat.which = g_instance;
      event.jhat.hat = 0;
      event.jhat.value = next.hat;
      Push(event);
    }
    const std::uint32_t changed = g_state.buttons ^ next.buttons;
    for (int i = 0; i < kButtons; ++i) {
      const std::uint32_t bit = std::uint32_t{1} << i;
      if ((changed & bit) == 0) continue;
      const bool pressed = (next.buttons & bit) != 0;
      SDL_Event event{};
      event.jbutton.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      event.jbutton.timestamp = now;
      event.jbutton.which = g_instance;
      event.jbutton.button = static_cast<Uint8>(i);
      event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
      Push(event);
    }
  }
  g_state = next;
}

// The whole state as events, as if every axis, the hat and every pressed button had
// just moved: each event makes the driver send a full report.
void Refresh() {
  const Uint32 now = SDL_GetTicks();
  for (int i = 0; i < kAxes; ++i) {
    SDL_Event event{};
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.timestamp = now;
    event.jaxis.which = g_instance;
    event.jaxis.axis = static_cast<Uint8>(i);
    event.jaxis.value = g_state.axes[i];
    Push(event);
  }
  SDL_Event hat{};
  hat.jhat.type = SDL_JOYHATMOTION;
  hat.jhat.timestamp = now;
  hat.jhat.which = g_instance;
  hat.jhat.value = g_state.hat;
  Push(hat);
  for (int i = 0; i < kButtons; ++i) {
    if ((g_state.buttons & (std::uint32_t{1} << i)) == 0) continue;
    SDL_Event event{};
    event.jbutton.type = SDL_JOYBUTTONDOWN;
    event.jbutton.timestamp = now;
    event.jbutton.which = g_instance;
    event.jbutton.button = static_cast<Uint8>(i);
    event.jbutton.state = SDL_PRESSED;
    Push(event);
  }
  g_lastRefresh = now;
}

void WatchFile() {
  const auto slash = g_file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : g_file.substr(0, slash);
  mkdir(folder.c_str(), 0755);
  g_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (g_inotify >= 0 &&
      inotify_add_watch(g_inotify, folder.c_str(),
                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM) < 0) {
    close(g_inotify);
    g_inotify = -1;
  }
}

void DrainFd(int fd) {
  char buffer[4096];
  while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

extern "C" {

int SDL_Init(Uint32) {
  std::lock_guard lock(g_mutex);
  if (g_initialised) return 0;
  const char* file = std::getenv("QUILLARO_VIRTUAL_PAD");
  g_file = file != nullptr && *file != '\0' ? file : "";
  if (pipe2(g_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  if (!g_file.empty()) {
    WatchFile();
    Apply(ReadStateFile(g_state));
  }
  g_initialised = true;
  return 0;
}

void SDL_Quit(void) {}

const char* SDL_GetError(void) {
  return "no such device";
}

Uint32 SDL_GetTicks(void) {
  return static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - g_start)
                                 .count());
}

Uint32 SDL_RegisterEvents(int numevents) {
  std::lock_guard lock(g_mutex);
  if (numevents <= 0 || g_nextUserEvent + numevents > SDL_LASTEVENT) return ~0U;
  const Uint32 first = g_nextUserEvent;
  g_nextUserEvent += static_cast<Uint32>(numevents);
  return first;
}

int SDL_PushEvent(SDL_Event* event) {
  {
    std::lock_guard lock(g_mutex);
    Push(*event);
  }
  if (g_wakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(g_wakePipe[1], &byte, 1);
  }
  return 1;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  {
    std::lock_guard lock(g_mutex);
    if (!g_queue.empty()) {
      *event = g_queue.front();
      g_queue.pop_front();
      return 1;
    }
  }
  pollfd fds[2] = {{g_wakePipe[0], POLLIN, 0}, {g_inotify, POLLIN, 0}};
  const int ready = poll(fds, g_inotify >= 0 ? 2 : 1, timeout < 0 ? -1 : timeout);
  std::lock_guard lock(g_mutex);
  if (ready > 0) {
    DrainFd(g_wakePipe[0]);
    DrainFd(g_inotify);
  }
  // Without a watch the file is looked at on every wait.
  if (!g_file.empty() && (g_inotify < 0 || (ready > 0 && (fds[1].revents & POLLIN) != 0)))
    Apply(ReadStateFile(g_state));
  const Uint32 now = SDL_GetTicks();
  if (g_queue.empty() && g_state.attached && now - g_attachedAt < kRefreshForMs &&
      now - g_lastRefresh >= kRefreshEveryMs)
    Refresh();
  if (g_queue.empty()) return 0;
  *event = g_queue.front();
  g_queue.pop_front();
  return 1;
}

int SDL_WaitEvent(SDL_Event* event) {
  while (SDL_WaitEventTimeout(event, 1000) == 0) {
  }
  return 1;
}

int SDL_JoystickEventState(int state) {
  return state == SDL_QUERY ? SDL_ENABLE : state;
}
int SDL_GameControllerEventState(int state) {
  return state == SDL_QUERY ? SDL_ENABLE : state;
}
int SDL_NumJoysticks(void) {
  std::lock_guard lock(g_mutex);
  return g_state.attached ? 1 : 0;
}

SDL_Joystick* SDL_JoystickOpen(int device_index) {
  std::lock_guard lock(g_mutex);
  if (device_index != 0 || !g_state.attached) return nullptr;
  g_joystick.instance = g_instance;
  return &g_joystick;
}

void SDL_JoystickClose(SDL_Joystick*) {}

const char* SDL_JoystickName(SDL_Joystick*) {
  std::lock_guard lock(g_mutex);
  return g_nameCopy.c_str();
}

SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) {
  return joystick != nullptr ? joystick->instance : -1;
}

SDL_JoystickGUID SDL_JoystickGetGUID(SDL_Joystick*) {
  // A USB-style GUID: bus 3, vendor 0x1209 (open test range), product 0x0001, version 1.
  SDL_JoystickGUID guid{};
  const Uint8 bytes[16] = {0x03, 0, 0, 0, 0x09, 0x12, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0};
  std::memcpy(guid.data, bytes, sizeof bytes);
  return guid;
}

void SDL_JoystickGetGUIDString(SDL_JoystickGUID guid, char* text, int size) {
  if (text == nullptr || size <= 0) return;
  std::string hex;
  for (const Uint8 byte : guid.data) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  std::snprintf(text, static_cast<size_t>(size), "%s", hex.c_str());
}

Uint16 SDL_JoystickGetVendor(SDL_Joystick*) {
  return 0x1209;
}
Uint16 SDL_JoystickGetProduct(SDL_Joystick*) {
  return 0x0001;
}
Uint16 SDL_JoystickGetProductVersion(SDL_Joystick*) {
  return 0x0001;
}

const char* SDL_JoystickGetSerial(SDL_Joystick* joystick) {
  // Unique per attach, so that Windows sees every attach as a new device instance.
  static thread_local char serial[32];
  std::snprintf(serial, sizeof serial, "QVP%04d", joystick != nullptr ? joystick->instance : 0);
  return serial;
}

SDL_JoystickType SDL_JoystickGetType(SDL_Joystick*) {
  return SDL_JOYSTICK_TYPE_UNKNOWN;
}
int SDL_JoystickNumAxes(SDL_Joystick*) {
  return kAxes;
}
int SDL_JoystickNumBalls(SDL_Joystick*) {
  return 0;
}
int SDL_JoystickNumButtons(SDL_Joystick*) {
  return kButtons;
}
int SDL_JoystickNumHats(SDL_Joystick*) {
  return kHats;
}

Sint16 SDL_JoystickGetAxis(SDL_Joystick*, int axis) {
  std::lock_guard lock(g_mutex);
  return axis >= 0 && axis < kAxes ? g_state.axes[axis] : 0;
}

Uint8 SDL_JoystickGetHat(SDL_Joystick*, int hat) {
  std::lock_guard lock(g_mutex);
  return hat == 0 ? g_state.hat : SDL_HAT_CENTERED;
}

Uint8 SDL_JoystickGetButton(SDL_Joystick*, int button) {
  std::lock_guard lock(g_mutex);
  return button >= 0 && button < kButtons ? ((g_state.buttons >> button) & 1U) : 0;
}

int SDL_JoystickIsHaptic(SDL_Joystick*) {
  return 0;
}
int SDL_JoystickRumble(SDL_Joystick*, Uint16, Uint16, Uint32) {
  return -1;
}
int SDL_JoystickRumbleTriggers(SDL_Joystick*, Uint16, Uint16, Uint32) {
  return -1;
}

// Not a game controller: the driver then serves the device as a plain joystick, with
// every axis, the hat and all buttons as they are.
SDL_bool SDL_IsGameController(int) {
  return SDL_FALSE;
}
SDL_GameController* SDL_GameControllerOpen(int) {
  return nullptr;
}
void SDL_GameControllerClose(SDL_GameController*) {}
const char* SDL_GameControllerName(SDL_GameController*) {
  return nullptr;
}
Sint16 SDL_GameControllerGetAxis(SDL_GameController*, SDL_GameControllerAxis) {
  return 0;
}
Uint8 SDL_GameControllerGetButton(SDL_GameController*, SDL_GameControllerButton) {
  return 0;
}
int SDL_GameControllerAddMapping(const char*) {
  return 0;
}

// No haptics.
SDL_Haptic* SDL_HapticOpenFromJoystick(SDL_Joystick*) {
  return nullptr;
}
void SDL_HapticClose(SDL_Haptic*) {}
unsigned int SDL_HapticQuery(SDL_Haptic*) {
  return 0;
}
int SDL_HapticNumAxes(SDL_Haptic*) {
  return -1;
}
int SDL_HapticNewEffect(SDL_Haptic*, SDL_HapticEffect*) {
  return -1;
}
int SDL_HapticUpdateEffect(SDL_Haptic*, int, SDL_HapticEffect*) {
  return -1;
}
int SDL_HapticRunEffect(SDL_Haptic*, int, Uint32) {
  return -1;
}
int SDL_HapticStopEffect(SDL_Haptic*, int) {
  return -1;
}
void SDL_HapticDestroyEffect(SDL_Haptic*, int) {}
int SDL_HapticGetEffectStatus(SDL_Haptic*, int) {
  return -1;
}
int SDL_HapticSetGain(SDL_Haptic*, int) {
  return -1;
}
int SDL_HapticSetAutocenter(SDL_Haptic*, int) {
  return -1;
}
int SDL_HapticPause(SDL_Haptic*) {
  return -1;
}
int SDL_HapticUnpause(SDL_Haptic*) {
  return -1;
}
int SDL_HapticStopAll(SDL_Haptic*) {
  return -1;
}
int SDL_HapticRumbleSupported(SDL_Haptic*) {
  return 0;
}
int SDL_HapticRumbleInit(SDL_Haptic*) {
  return -1;
}
int SDL_HapticRumblePlay(SDL_Haptic*, float, Uint32) {
  return -1;
}
int SDL_HapticRumbleStop(SDL_Haptic*) {
  return -1;
}

}  // extern "C"
