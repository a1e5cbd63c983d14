// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The headless mode end to end: settings from disk, a virtual SDL pad, the X11 output
// seen by a client window, and the stop by signal. Runs under with-xvfb.sh --wm.
#include "app/headless/headless.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine_fakes.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
// gtest before Xlib: Xlib's macros (None, Bool, ...) would break gtest's headers.
#include "x11_test_client.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillaro-headless-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The stop signals stay pending until RunHeadless, on its own thread, takes them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &oldMask_);
  }
  void TearDown() override {
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    fs::remove_all(dir_);
  }

  // RunHeadless on a thread of its own, as main would run it.
  void Start(const OutputBackend* output) {
    runner_ = std::thread([this, output] {
      status_ = RunHeadless({.settingsDir = dir_.string(), .output = output}, out_, err_);
    });
  }
  int Join() {
    runner_.join();
    return status_;
  }

  fs::path dir_;
  sigset_t oldMask_{};
  std::thread runner_;
  int status_ = -1;
  std::ostringstream out_;
  std::ostringstream err_;
};

// The registry says which backends a system has; this build can create exactly those.
TEST(OutputFactory, CreatesEveryBackendOfThisSystemAndNoOther) {
  for (const OutputBackend* backend : kOutputBackends) {
    EXPECT_EQ(HasOutputFactory(*backend), backend->AvailableOn(kThisOutputSystem)) << backend->name;
  }
  std::string error;
  OutputRequest request;
  request.backend = &kWin32Output;
  EXPECT_FALSE(CreateOutput(request, error));
  EXPECT_EQ(error, "quillaro: the win32 output does not exist on Linux\n");
}

TEST_F(HeadlessTest, WithoutAnXDisplayItSaysWhatIsMissingAndExitsWithStatus2) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  struct Case {
    const char* display;  // nullptr: unset
    const char* message;
  };
  const Case cases[] = {
      {nullptr,
       "quillaro: cannot open the X display (DISPLAY is not set): set DISPLAY to a running X "
       "server\n"},
      {":4711",
       "quillaro: cannot open the X display \":4711\": set DISPLAY to a running X server\n"},
  };
  for (const Case& c : cases) {
    if (c.display != nullptr) {
      setenv("DISPLAY", c.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless({.settingsDir = dir_.string(), .output = &kX11Output}, out, err), 2);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(out.str(), "");
  }
  setenv("DISPLAY", saved.c_str(), 1);

  // Nothing of the run is left behind: the stop signals have their old disposition.
  struct sigaction action {};
  sigaction(SIGTERM, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(HeadlessTest, ASignalStopsItCleanlyAndRestoresTheSignalHandling) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  ::kill(::getpid(), SIGINT);  // pending until RunHeadless is ready for it
  Start(&kTraceOutput);
  EXPECT_EQ(Join(), 0) << err_.str();
  // No controller: the tray never changed, and nothing was output.
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("SIGINT or SIGTERM stops"), std::string::npos) << err_.str();

  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The man page's exit status 1 for a fatal engine error, in the headless mode as in the
// desktop program: at start and in a tick, each with its one line.
TEST_F(HeadlessTest, AFatalEngineErrorEndsItWithStatus1AndSaysWhich) {
  struct Case {
    bool initFails;  // else: a controller is found but cannot be set up
    const char* line;
  };
  for (const Case c : {Case{true, "quillaro: the controller system (SDL joystick) could not start"},
                       Case{false, "quillaro: a controller was found but could not be set up"}}) {
    std::ostringstream out;
    std::ostringstream err;
    HeadlessOptions options{.settingsDir = dir_.string(), .output = &kTraceOutput};
    options.makeController = [&c] {
      auto controller = std::make_unique<test::FakeController>();
      controller->initOk = !c.initFails;
      controller->openFails = !c.initFails;
      return controller;
    };
    EXPECT_EQ(RunHeadless(options, out, err), 1) << err.str();
    EXPECT_NE(err.str().find(std::string(c.line) + "\n"), std::string::npos) << err.str();
  }
}

TEST_F(HeadlessTest, APadButtonTypesItsKeyAndTheKeyIsReleasedOnTheWayOut) {
  // Button 0 types "A" in the last favourite.
  {
    SettingsStore settings;
    Storage storage(settings, dir_);
    CPadButton button;
    button.m_eButtonType = BUTTON_KEYBOARD;
    button.m_nKeyboardVKey = 0x41;
    button.m_nKeyboardLParam = 0x001E0001;
    settings.SetPadButton(0, button);
    storage.SaveFavouriteAs("pad");
  }
  test_support::X11TestClient client;
  ASSERT_TRUE(client.Open()) << "needs with-xvfb.sh --wm";

  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();

  Start(&kX11Output);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  auto press = client.NextInput();
  ASSERT_TRUE(press.has_value()) << err_.str();
  EXPECT_EQ(press->type, KeyPress);
  EXPECT_EQ(press->xkey.keycode, 38u);

  // Stopped while the button is still held: the key must not stay down.
  ::kill(::getpid(), SIGTERM);
  auto release = client.NextInput();
  EXPECT_EQ(Join(), 0);
  ASSERT_TRUE(release.has_value());
  EXPECT_EQ(release->type, KeyRelease);
  EXPECT_EQ(release->xkey.keycode, 38u);
  EXPECT_NE(err_.str().find("quillaro: controller connected\n"), std::string::npos) << err_.str();

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
}  // namespace quillaro
