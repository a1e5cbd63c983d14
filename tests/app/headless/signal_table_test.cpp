// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Every end of the program while a pad holds a mouse button and a key: the real headless
// mode (settings from disk, SDL's virtual pad, the X11 output with its guardian, the stop
// signals) in a child process, ended by each signal of the table; afterwards the X server
// reports nothing down (XQueryPointer, XQueryKeymap). Runs under with-xvfb.sh.
//
// The same executable is the child: `signal_table_test --hold DIR` holds the pad.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "app/headless/headless.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace quillaro {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kKeyA = 38;
constexpr auto kDeadline = std::chrono::seconds(10);

// Button 0 holds the left mouse button, button 1 the key A.
int Hold(const char* dir) {
  {
    SettingsStore settings;
    Storage storage(settings, dir);
    CPadButton mouse;
    mouse.m_eButtonType = BUTTON_MOUSE;
    mouse.m_eMouseButton = MOUSE_LEFT;
    settings.SetPadButton(0, mouse);
    CPadButton key;
    key.m_eButtonType = BUTTON_KEYBOARD;
    key.m_nKeyboardVKey = 0x41;
    key.m_nKeyboardLParam = 0x001E0001;
    settings.SetPadButton(1, key);
    storage.SaveFavouriteAs("pad");
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 10;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (pad == nullptr) return 11;
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, 1, SDL_PRESSED);
  return RunHeadless({.settingsDir = dir, .output = &kX11Output}, std::cout, std::cerr);
}

struct Down {
  bool button1 = false;
  bool keyA = false;
};

Down Query(Display* display) {
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int wx = 0;
  int wy = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
  char keys[32];
  XQueryKeymap(display, keys);
  return {(mask & Button1Mask) != 0, ((keys[kKeyA / 8] >> (kKeyA % 8)) & 1) != 0};
}

bool WaitFor(Display* display, bool held) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    const Down down = Query(display);
    if (down.button1 == held && down.keyA == held) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The child's status, or -1 when it did not end within the deadline (it is then killed).
int WaitForEnd(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

struct Row {
  const char* name;
  int signal;
  bool toGroup;   // sent to the process group, as a terminal's hang-up is
  bool handled;   // the program ends by its normal shutdown, with status 0
  bool survives;  // the program ignores it and keeps running
};

TEST(SignalTable, NothingStaysDownAfterAnyEnd) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "needs an X display: run through tests/support/with-xvfb.sh";
  const Row rows[] = {
      {"SIGINT", SIGINT, false, true, false},
      {"SIGTERM", SIGTERM, false, true, false},
      {"SIGHUP", SIGHUP, true, true, false},
      {"SIGQUIT", SIGQUIT, false, true, false},
      {"SIGUSR1", SIGUSR1, false, true, false},
      {"SIGUSR2", SIGUSR2, false, true, false},
      {"SIGALRM", SIGALRM, false, true, false},
      {"SIGVTALRM", SIGVTALRM, false, true, false},
      {"SIGPROF", SIGPROF, false, true, false},
      {"SIGXCPU", SIGXCPU, false, true, false},
      {"SIGXFSZ", SIGXFSZ, false, true, false},
      {"SIGIO", SIGIO, false, true, false},
      {"SIGPWR", SIGPWR, false, true, false},
      {"SIGSTKFLT", SIGSTKFLT, false, true, false},
      {"SIGRTMIN", SIGRTMIN, false, true, false},
      {"SIGRTMIN+1", SIGRTMIN + 1, false, true, false},
      {"SIGRTMAX", SIGRTMAX, false, true, false},
      {"SIGPIPE", SIGPIPE, false, false, true},
      {"abort", SIGABRT, false, false, false},
      {"SIGKILL", SIGKILL, false, false, false},
      {"segmentation fault", SIGSEGV, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path dir = fs::temp_directory_path() /
                         ("quillaro-signal-" + std::to_string(::getpid()) + "-" + row.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setpgid(0, 0);  // its own group, as a program started from a shell has
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::execl("/proc/self/exe", "signal_table_test", "--hold", dir.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_TRUE(WaitFor(display, true)) << "the pad's button and key never went down";

    ::kill(row.toGroup ? -child : child, row.signal);
    if (row.survives) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the program ended";
      EXPECT_TRUE(Query(display).keyA);
      ::kill(child, SIGTERM);
    }
    const int status = WaitForEnd(child);
    ASSERT_NE(status, -1) << "the program did not end";
    if (row.handled || row.survives) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_TRUE(WaitFor(display, false)) << "still down after the program's end";
    fs::remove_all(dir);
  }
  XCloseDisplay(display);
}

}  // namespace
}  // namespace quillaro

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) return quillaro::Hold(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
