// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "support/ui_fixture.h"

#include <QDir>

#include "settings/profile.h"

namespace quillaro {
namespace {

// Joins settings, storage and an engine to fakes, and moves time by hand: a tick advances the
// manual clock, then calls the engine with the timer ID it was given at construction. WhenModal
// needs no fixture; it queues a chain of zero-length timers that run inside a modal window's own
// event loop, so it must be called before the exec() that blocks.
constexpr std::uint32_t kTimerId = 1;
// Counted down to 0 inclusive, so a watch looks up to 2001 times before it gives up.
constexpr int kMaxPolls = 2000;

}  // namespace

UiFixture::UiFixture()
    : storage(settings, std::filesystem::path(dir.path().toStdString())),
      engine(settings, controller, sink, clock, nullptr),
      context{settings, storage, engine} {
  engine.SetScreenSize(1280, 960);
  engine.SetTimerId(kTimerId);
  Tick();  // opens the controller
}

UiFixture::~UiFixture() {
  engine.Stop();
}

void UiFixture::Tick() {
  clock.Advance(20);
  engine.Tick(kTimerId);
}

void UiFixture::SetControllerState(const DIJOYSTATE2& state) {
  controller.state = state;
  Tick();
}

DIJOYSTATE2 UiFixture::Pressed(std::initializer_list<int> buttons) {
  DIJOYSTATE2 state{};
  for (int b : buttons) state.rgbButtons[static_cast<size_t>(b)] = 0x80;
  // DirectInput marks a pressed button by the high bit of its byte.
  return state;
}

void UiFixture::WriteFavourite(const std::string& name, int key) {
  // The file is written from the live settings, so the current name and buttons are kept here and
  // put back after the write.
  const std::string current = settings.Favourite();
  const PadButtonArray buttons = settings.PadButtons();
  PadButtonArray written{};
  if (key != 0) {
    written[0].m_eButtonType = BUTTON_KEYBOARD;
    written[0].m_nKeyboardVKey = key;
  }
  settings.SetPadButtons(written);
  settings.SetFavourite(name);
  storage.SerializeFavourite(true);
  settings.SetFavourite(current);
  settings.SetPadButtons(buttons);
}

bool UiFixture::FavouriteFileExists(const std::string& name) const {
  return storage.FavouriteExists(name);
}

bool UiFixture::FavouriteFileExactlyNamed(const std::string& name) const {
  return std::filesystem::exists(storage.FavouriteFolder() / (name + ".ini"));
}

void Poll(std::shared_ptr<ModalWatch> watch, std::function<bool(QWidget*)> matches,
          std::function<void(QWidget*)> fn, int left) {
  QTimer::singleShot(
      0, qApp,
      [watch = std::move(watch), matches = std::move(matches), fn = std::move(fn), left]() mutable {
        if (watch->cancelled_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && matches(modal)) {
          watch->ran_ = true;
          fn(modal);
          return;
        }
        if (left <= 0) {
          qWarning("WhenModal: the expected modal window never came");
          // Closing the unexpected window lets its exec() return, so the test does not hang.
          if (modal != nullptr) modal->close();
          return;
        }
        Poll(std::move(watch), std::move(matches), std::move(fn), left - 1);
      });
}

std::shared_ptr<ModalWatch> WhenModal(const std::function<bool(QWidget*)>& matches,
                                      const std::function<void(QWidget*)>& fn) {
  auto watch = std::make_shared<ModalWatch>();
  Poll(watch, matches, fn, kMaxPolls);
  return watch;
}

}  // namespace quillaro
