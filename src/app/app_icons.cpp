// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/app_icons.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

// The resources live in a static library: registering them here makes sure the linker
// keeps them wherever the icons are used.
static void RegisterIconResources() {
  Q_INIT_RESOURCE(quillaro);
  Q_INIT_RESOURCE(icons);
}

namespace quillaro {

namespace {

// The icon `name` from its renderings ("<name>-<size>.argb32", raw pixels made from the
// SVG when the program was built): plain pixels need neither the SVG renderer nor an
// image decoder, which would take more memory than the rest of the tray together.
QIcon IconFromRenderings(const char* name) {
  static const bool registered = (RegisterIconResources(), true);
  (void)registered;
  QIcon icon;
  for (const int size : {QUILLARO_ICON_SIZES}) {
    const QResource pixels(
        QStringLiteral(":/icons/%1-%2.argb32").arg(QLatin1String(name)).arg(size));
    const QByteArray bytes = pixels.uncompressedData();
    if (bytes.size() != static_cast<qsizetype>(size) * size * 4) continue;
    const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), size, size,
                       QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image.copy()));
  }
  return icon;
}

}  // namespace

QIcon ConnectedIcon() {
  static const QIcon icon = IconFromRenderings("quillaro");
  return icon;
}

QIcon DisconnectedIcon() {
  static const QIcon icon = IconFromRenderings("quillaro-disconnected");
  return icon;
}

}  // namespace quillaro
