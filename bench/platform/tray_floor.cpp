// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The floor of a tray program on Qt and SDL, for the memory and idle figures: a tray icon
// and SDL's joystick subsystem, and nothing else: no engine, no output, no settings.
// With --menu the icon also has a context menu of one item, as every tray program needs one.
//   tray_floor [--menu]        (under an X server with a notification area)
#include <SDL.h>

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 1;
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QPixmap image(22, 22);
  image.fill(Qt::darkGray);
  QSystemTrayIcon icon{QIcon(image)};
  icon.setToolTip(QStringLiteral("floor"));
  std::unique_ptr<QMenu> menu;
  if (argc > 1 && std::strcmp(argv[1], "--menu") == 0) {
    menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("Exit"));
    icon.setContextMenu(menu.get());
  }
  icon.show();
  const int status = QApplication::exec();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  return status;
}
