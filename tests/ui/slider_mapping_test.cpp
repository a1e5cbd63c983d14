// The stick dialogs' slider mappings: the positions the stored values open at, the values
// each position stores, and the rounding of halves.
#include <QtTest>

#include "ui/slider_mapping.h"

using namespace quillaro;

Q_DECLARE_METATYPE(const SliderMapping*)

namespace {

struct NamedMapping {
  const char* name;
  const SliderMapping* mapping;
  int first;  // value at position 1
  int last;   // value at position 21
};

constexpr NamedMapping kMappings[] = {
    {"digital normal", &kDRelSpeedMapping, 200, 2000},
    {"digital turbo", &kDRelSpeedTMapping, 2000, 5000},
    {"digital slow", &kDRelSpeedSMapping, 50, 200},
    {"analog dead zone", &kARelStillRegionMapping, 0, 300},
    {"analog normal", &kARelSpeedMapping, 500, 3000},
    {"analog turbo", &kARelSpeedTMapping, 3000, 6000},
    {"analog slow", &kARelSpeedSMapping, 50, 500},
};

}  // namespace

class SliderMappingTest : public QObject {
  Q_OBJECT

 private slots:
  void rounding_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("rounded");
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("positive half") << 57.5 << 58;
    QTest::newRow("negative half") << -72.5 << -73;
    QTest::newRow("below half") << 7.49 << 7;
    QTest::newRow("negative below half") << -0.49 << 0;
    QTest::newRow("huge") << 1e12 << 2147483647;
    QTest::newRow("huge negative") << -1e12 << int(-2147483647 - 1);
  }
  void rounding() {
    QFETCH(double, x);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfAwayFromZero(x), rounded);
  }

  // The positions the read defaults open at, and what releasing there stores.
  void defaults_data() {
    QTest::addColumn<const SliderMapping*>("mapping");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("stored");
    QTest::newRow("digital normal 825") << &kDRelSpeedMapping << 825 << 8 << 830;
    QTest::newRow("digital turbo 3000") << &kDRelSpeedTMapping << 3000 << 8 << 3050;
    QTest::newRow("digital slow 100") << &kDRelSpeedSMapping << 100 << 8 << 103;
    QTest::newRow("analog dead zone 195") << &kARelStillRegionMapping << 195 << 14 << 195;
    QTest::newRow("analog normal 1000") << &kARelSpeedMapping << 1000 << 5 << 1000;
    QTest::newRow("analog turbo 5000") << &kARelSpeedTMapping << 5000 << 14 << 4950;
    QTest::newRow("analog slow 100") << &kARelSpeedSMapping << 100 << 3 << 95;
  }
  void defaults() {
    QFETCH(const SliderMapping*, mapping);
    QFETCH(int, value);
    QFETCH(int, position);
    QFETCH(int, stored);
    QCOMPARE(SliderPosition(*mapping, value), position);
    QCOMPARE(SliderValue(*mapping, position), stored);
  }

  void halvesRoundAwayFromZero() {
    QCOMPARE(SliderValue(kDRelSpeedSMapping, 2), 58);  // 57.5
    QCOMPARE(SliderValue(kARelSpeedSMapping, 2), 73);  // 72.5
  }

  // Positions 1 and 21 give the ends of each range, and every grid value goes back to its
  // own position (the single-precision scales must not push one over a half).
  void rangeEndsAndGrid() {
    for (const NamedMapping& m : kMappings) {
      QCOMPARE(SliderValue(*m.mapping, kSliderMinPosition), m.first);
      QCOMPARE(SliderValue(*m.mapping, kSliderMaxPosition), m.last);
      for (int p = kSliderMinPosition; p <= kSliderMaxPosition; ++p) {
        const int value = SliderValue(*m.mapping, p);
        if (SliderPosition(*m.mapping, value) != p) {
          QFAIL(qPrintable(QStringLiteral("%1: position %2 stores %3, which opens at %4")
                               .arg(QString::fromUtf8(m.name))
                               .arg(p)
                               .arg(value)
                               .arg(SliderPosition(*m.mapping, value))));
        }
      }
    }
  }

  // Hand-edited values far outside a range give positions outside 1..21 (the slider
  // clamps them) without overflowing.
  void valuesOutsideTheRange() {
    QVERIFY(SliderPosition(kDRelSpeedMapping, -2147483647 - 1) < kSliderMinPosition);
    QVERIFY(SliderPosition(kDRelSpeedSMapping, 2147483647) > kSliderMaxPosition);
    QCOMPARE(SliderPosition(kARelStillRegionMapping, 0), 1);
  }
};

QTEST_APPLESS_MAIN(SliderMappingTest)
#include "slider_mapping_test.moc"
