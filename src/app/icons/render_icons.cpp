// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Renders the program's SVG icons at the sizes a notification area and a window manager
// ask for, at build time, as raw premultiplied ARGB32 pixels in the byte order of this
// machine (the program is built and run on the same kind of machine): the tray program
// then starts with plain pixels, with neither the SVG renderer nor an image decoder, and
// loads the renderer only when a window that shows an icon first opens.
//   render_icons OUTPUT_FOLDER SIZE,SIZE,... SVG...
// writes OUTPUT_FOLDER/<name>-<size>.argb32 for each SVG and size; fails on an SVG that
// does not render.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_icons OUTPUT_FOLDER SIZE,SIZE,... SVG...\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QList<int> sizes;
  for (const QString& size : QString::fromLatin1(argv[2]).split(QLatin1Char(','))) {
    bool ok = false;
    sizes.append(size.toInt(&ok));
    if (!ok || sizes.back() <= 0) {
      std::fprintf(stderr, "render_icons: bad size list %s\n", argv[2]);
      return 2;
    }
  }
  for (int i = 3; i < argc; ++i) {
    const QString svg = QString::fromLocal8Bit(argv[i]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
      std::fprintf(stderr, "render_icons: %s does not render\n", argv[i]);
      return 1;
    }
    const QString name = svg.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    for (const int size : sizes) {
      QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      renderer.render(&painter);
      painter.end();
      const QString file = QStringLiteral("%1/%2-%3.argb32").arg(folder, name).arg(size);
      QFile out(file);
      const auto bytes = static_cast<qint64>(image.sizeInBytes());
      if (!out.open(QIODevice::WriteOnly) ||
          out.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
        std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
        return 1;
      }
    }
  }
  return 0;
}
