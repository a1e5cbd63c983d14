// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/foreground_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>

#include "pages/auto_switch_page_model.h"
#include "platform/x11/x11_focus_watch.h"
#include "shell/foreground_following.h"

namespace quillaro {

namespace {

bool WaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return (wayland != nullptr && *wayland != '\0') ||
         (session != nullptr && std::string_view(session) == "wayland");
}

}  // namespace

ForegroundWatch::ForegroundWatch(ForegroundFollowing& following) : following_(following) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) {
    following_.SetUnavailable(kForegroundUnavailableText);
    return;
  }
  if (WaylandSession()) {
    following_.SetUnavailable(kWaylandForegroundText);
    return;
  }
  watch_ = std::make_unique<X11FocusWatch>(x11->connection());
  app->installNativeEventFilter(this);
  supported_ = !watch_->Supported();  // told below
  TellAvailability();
  if (watch_->Supported()) following_.WindowInFront(watch_->Read());
}

ForegroundWatch::~ForegroundWatch() {
  if (watch_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

void ForegroundWatch::TellAvailability() {
  if (watch_->Supported() == supported_) return;
  supported_ = watch_->Supported();
  following_.SetUnavailable(supported_ ? std::string() : std::string(kNoActiveWindowText));
}

bool ForegroundWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const bool changed = watch_->Handle(message);
  TellAvailability();
  if (changed) following_.WindowInFront(watch_->Read());
  return false;  // Qt goes on with every event as before
}

}  // namespace quillaro
