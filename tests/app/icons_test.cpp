// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The two icons drawn from their stored renderings, and the application icon given only
// when asked for.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QtTest>

#include "app/app_icons.h"

using namespace quillaro;

namespace {

QImage Stored(const char* name, int size) {
  const QResource pixels(QStringLiteral(":/icons/%1-%2.argb32").arg(QLatin1String(name)).arg(size));
  if (pixels.size() != static_cast<qint64>(size) * size * 4) return {};
  return QImage(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied).copy();
}

QImage Pixels(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

class AppIconsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyRenderingIsShownAsStored();
  void otherSizesAreScaledDownNeverUp();
  void paintingFillsTheRectangle();
  void theApplicationIconIsGivenWhenAsked();
};

void AppIconsTest::everyRenderingIsShownAsStored() {
  const struct {
    QIcon icon;
    const char* name;
  } icons[] = {{ConnectedIcon(), "quillaro"}, {DisconnectedIcon(), "quillaro-disconnected"}};
  for (const auto& [icon, name] : icons) {
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.size() >= 2);
    for (const QSize& size : sizes) {
      const QPixmap pixmap = icon.pixmap(size);
      QCOMPARE(pixmap.size(), size);
      const QImage stored = Stored(name, size.width());
      QVERIFY2(!stored.isNull(), name);
      QCOMPARE(Pixels(pixmap), stored);
    }
  }
  // The two states are told apart.
  const QSize size = ConnectedIcon().availableSizes().first();
  QVERIFY(Pixels(ConnectedIcon().pixmap(size)) != Pixels(DisconnectedIcon().pixmap(size)));
}

void AppIconsTest::otherSizesAreScaledDownNeverUp() {
  const QIcon icon = ConnectedIcon();
  const QList<QSize> sizes = icon.availableSizes();
  const QSize largest = sizes.last();
  // Between two renderings: the larger one, scaled down to the size asked for.
  const QSize between(sizes[1].width() - 1, sizes[1].height() - 1);
  QCOMPARE(icon.actualSize(between), between);
  QCOMPARE(icon.pixmap(between).size(), between);
  QCOMPARE(
      Pixels(icon.pixmap(between)),
      Pixels(icon.pixmap(sizes[1]).scaled(between, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  // Above the largest: the largest as it is.
  QCOMPARE(icon.actualSize(largest * 3), largest);
  QCOMPARE(icon.pixmap(largest * 3).size(), largest);
  // Nothing for nothing.
  QVERIFY(icon.pixmap(QSize(0, 0)).isNull());
}

void AppIconsTest::paintingFillsTheRectangle() {
  const QIcon icon = DisconnectedIcon();
  const QSize size = icon.availableSizes()[1];
  QImage canvas(size * 2, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    icon.paint(&painter, QRect(QPoint(size.width(), size.height()), size));
  }
  QCOMPARE(canvas.copy(QRect(QPoint(size.width(), size.height()), size)),
           Pixels(icon.pixmap(size)));
  // Outside the rectangle nothing is drawn.
  QImage outside = canvas.copy(QRect(QPoint(), size));
  QImage empty(size, QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  QCOMPARE(outside, empty);
}

void AppIconsTest::theApplicationIconIsGivenWhenAsked() {
  // Not at start: the notification area's window would carry it too.
  QVERIFY(QGuiApplication::windowIcon().isNull());
  UseApplicationIcon();
  UseApplicationIcon();  // once is enough; again changes nothing
  const QIcon icon = QGuiApplication::windowIcon();
  QVERIFY(!icon.isNull());
  const QSize size = icon.availableSizes().first();
  QCOMPARE(Pixels(icon.pixmap(size)), Pixels(ConnectedIcon().pixmap(size)));
}

QTEST_MAIN(AppIconsTest)
#include "icons_test.moc"
