// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/app_icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QString>
#include <algorithm>
#include <array>

// The resources live in a static library: registering them here makes sure the linker
// keeps them wherever the icons are used.
static void RegisterIconResources() {
  Q_INIT_RESOURCE(quillaro);
  Q_INIT_RESOURCE(icons);
}

namespace quillaro {

namespace {

constexpr std::array kRenderedSizes{QUILLARO_ICON_SIZES};

// The icon `name` from its renderings ("<name>-<size>.argb32", raw pixels made from the
// SVG when the program was built): plain pixels need neither the SVG renderer nor an
// image decoder, which would take more memory than the rest of the tray together. A
// pixmap is made from the stored pixels when it is asked for and kept by nobody, so the
// program at rest holds, and has read, only the size its notification area shows.
class RenderingsEngine final : public QIconEngine {
 public:
  explicit RenderingsEngine(const char* name) : name_(name) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    const int rendered = RenderingFor(side);
    QPixmap pixmap = Rendering(rendered);
    if (rendered <= side || pixmap.isNull()) return pixmap;
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap image = pixmap(rect.size() * ratio, mode, state);
    if (!image.isNull()) painter->drawPixmap(rect, image);
  }

  // Never larger than asked for, nor than the largest rendering.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min({size.width(), size.height(), kRenderedSizes.back()});
    return side > 0 ? QSize(side, side) : QSize();
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const int size : kRenderedSizes) sizes.append(QSize(size, size));
    return sizes;
  }

  QString key() const override { return QStringLiteral("quillaro-renderings"); }
  QIconEngine* clone() const override { return new RenderingsEngine(name_); }

 private:
  // The smallest rendering at least `side` wide, or the largest: a picture is only ever
  // scaled down, which keeps its lines sharp, and never up.
  static int RenderingFor(int side) {
    for (const int size : kRenderedSizes) {
      if (size >= side) return size;
    }
    return kRenderedSizes.back();
  }

  QPixmap Rendering(int size) const {
    static const bool registered = (RegisterIconResources(), true);
    (void)registered;
    const QResource pixels(
        QStringLiteral(":/icons/%1-%2.argb32").arg(QLatin1String(name_)).arg(size));
    // Stored uncompressed: the pixels are read where they lie, copied once into the pixmap.
    if (pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != static_cast<qint64>(size) * size * 4) {
      return {};
    }
    const QImage image(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
  }

  const char* name_;
};

}  // namespace

QIcon ConnectedIcon() {
  return QIcon(new RenderingsEngine("quillaro"));
}

QIcon DisconnectedIcon() {
  return QIcon(new RenderingsEngine("quillaro-disconnected"));
}

void UseApplicationIcon() {
  static const bool set = (QGuiApplication::setWindowIcon(ConnectedIcon()), true);
  (void)set;
}

}  // namespace quillaro
