#include "app/app_icons.h"

// The resources live in a static library: registering them here makes sure the linker
// keeps them wherever the icons are used.
static void RegisterIconResources() {
  Q_INIT_RESOURCE(quillaro);
}

namespace quillaro {

namespace {

QIcon LoadIcon(const char* path) {
  static const bool registered = (RegisterIconResources(), true);
  (void)registered;
  return QIcon(QString::fromLatin1(path));
}

}  // namespace

QIcon ConnectedIcon() {
  static const QIcon icon = LoadIcon(":/icons/quillaro.svg");
  return icon;
}

QIcon DisconnectedIcon() {
  static const QIcon icon = LoadIcon(":/icons/quillaro-disconnected.svg");
  return icon;
}

}  // namespace quillaro
