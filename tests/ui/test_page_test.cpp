// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller test page in its Qt sheet: the suspend counter while it is active, also
// when its sheet closes or goes while it is active. What it shows for each controller is
// tested with its model.
#include <QLabel>
#include <QtTest>

#include "engine/clock.h"
#include "engine/engine.h"
#include "pages/test_page_model.h"
#include "support/ui_fixture.h"
#include "ui/model_binding.h"
#include "ui/property_sheet.h"
#include "ui/propsheet_main.h"

using namespace quillaro;

namespace {

// The test page with a model of its own.
struct TestPage : ModelPage {
  TestPage(UiContext& context, QWidget* parent)
      : ModelPage(std::make_unique<TestPageModel>(context), parent) {}
  bool TimerActive() const { return Binding().TimerActive(TestPageModel::kTimerId); }
};

// The test page in a sheet with a second page to switch to.
struct Sheet {
  PropertySheet sheet{QStringLiteral("Quillaro"), PropertySheet::Buttons::kNone};
  TestPage* page;
  explicit Sheet(UiContext& context) : page(new TestPage(context, &sheet)) {
    static constexpr ControlTemplate kOther[] = {
        {kNoId, ControlKind::kStatic, "other", 5, 5, 40, 8}};
    static constexpr DialogTemplate kOtherTemplate{1, "other", 222, 274, kOther};
    sheet.AddPage(page);
    sheet.AddPage(new PropertyPage(kOtherTemplate, &sheet));
    sheet.show();
  }
};

}  // namespace

class PropTestTest : public QObject {
  Q_OBJECT

 private slots:
  void suspendWhileActive() {
    UiFixture f;
    {
      Sheet s(f.context);
      QCOMPARE(f.engine.SuspendCount(), 1);
      QVERIFY(s.page->TimerActive());
      s.sheet.SetActivePage(1);
      QCOMPARE(f.engine.SuspendCount(), 0);
      QVERIFY(!s.page->TimerActive());
      s.sheet.SetActivePage(0);
      QCOMPARE(f.engine.SuspendCount(), 1);
      s.sheet.close();  // closed while active
      QCOMPARE(f.engine.SuspendCount(), 0);
      QVERIFY(!s.page->TimerActive());
    }
    {
      Sheet s(f.context);
      QCOMPARE(f.engine.SuspendCount(), 1);
    }  // destroyed while active, without a close
    QCOMPARE(f.engine.SuspendCount(), 0);
  }

  // The main settings sheet reopened on its remembered test page suspends the engine, and
  // its close button lets go again.
  void mainSheetClosedOnTheTestPage() {
    UiFixture f;
    f.storage.SaveLastActivePage(2);
    CPropsheetMain sheet(f.context, 0);
    sheet.show();
    QCOMPARE(sheet.ActivePageIndex(), 2);
    QCOMPARE(f.engine.SuspendCount(), 1);
    sheet.close();
    QCOMPARE(f.engine.SuspendCount(), 0);
  }
};

QTEST_MAIN(PropTestTest)
#include "test_page_test.moc"
