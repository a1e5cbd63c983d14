// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// quillaro-ui-screenshots FOLDER: a tour of the Qt settings windows that writes a PNG of
// every page, sheet, dialog and message box into FOLDER, once with fresh settings and once
// with settings and a controller state that fill every field. Each window is reached as a
// user reaches it, by clicks on the controls of the window before it, so the images show
// what the program shows. On the offscreen platform the images are the windows' contents;
// on an X server with a window manager they are taken from the screen, frames included.
//
// Not a test: it checks nothing but that every window it expects comes, and exits 1 when
// one does not. scripts/screenshots.sh runs it.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "pages/dialog_templates.h"
#include "support/example_settings.h"
#include "support/ui_fixture.h"
#include "ui/dialog_template.h"
#include "ui/propsheet_main.h"

namespace quillaro {
namespace {

constexpr int kWindowTimeoutMs = 5000;

class Tour {
 public:
  explicit Tour(const QString& folder) : folder_(folder) {}

  int Failures() const { return failures_; }

  void Run(bool filled) {
    suffix_ = filled ? QStringLiteral("_filled") : QStringLiteral("_empty");
    UiFixture f;
    f.storage.CreateNewFavourite();
    if (filled) FillExampleSettings(f, {"firefox-esr", "mpv", "gedit", "xterm"});
    CPropsheetMain sheet(f.context, 0);
    sheet.show();
    auto* tabs = sheet.findChild<QTabWidget*>();

    tabs->setCurrentIndex(0);
    Shot(&sheet, "main_button");
    ButtonPageDialogs(f, sheet, filled);

    tabs->setCurrentIndex(1);
    Shot(&sheet, "main_stick");
    StickDialogs(f, sheet, filled);

    if (filled) ControllerState(f);
    tabs->setCurrentIndex(2);
    // The test page shows the controller state from its 20 ms timer.
    Settle(filled ? 100 : 0);
    Shot(&sheet, "main_test");

    tabs->setCurrentIndex(3);
    Shot(&sheet, "main_auto_switch");
    AutoSwitchDialogs(sheet);
    sheet.close();
  }

 private:
  // A controller with three axes and a hat, the stick pushed left and down, three buttons
  // held.
  static void ControllerState(UiFixture& f) {
    f.controller.caps.hasAxis = {true, true, true, false, false, true, false, false};
    f.controller.caps.dwPOVs = 1;
    f.controller.caps.dwButtons = 12;
    f.controller.attached = false;
    f.Tick();  // the read fails: the controller is closed
    f.controller.attached = true;
    f.Tick();  // and opened again with the new capabilities
    DIJOYSTATE2 state = UiFixture::Pressed({0, 3, 11});
    state.lX = -850;
    state.lY = 420;
    state.rgdwPOV[0] = 9000;
    f.SetControllerState(state);
  }

  void ButtonPageDialogs(UiFixture& f, CPropsheetMain& sheet, bool filled) {
    DialogPanel* page = Panel(sheet, ButtonPageIds::IDD);
    if (page == nullptr) return;

    // Detection, then the per-button sheet for the button pressed: its two pages, the key
    // box of a keyboard assignment included when filled.
    for (int button : filled ? std::vector<int>{0, 5} : std::vector<int>{0}) {
      const std::string name = filled ? "_" + std::to_string(button) : "";
      OnModal([&, button, name](QWidget* detect) {
        if (button == 0) Shot(detect, "detect_button");
        OnModal([&, name](QWidget* buttonSheet) {
          auto* pages = buttonSheet->findChild<QTabWidget*>();
          pages->setCurrentIndex(0);
          Shot(buttonSheet, "button_sheet_assign" + name);
          pages->setCurrentIndex(1);
          Shot(buttonSheet, "button_sheet_rapid" + name);
          pages->setCurrentIndex(0);
          Escape(buttonSheet);
        });
        f.SetControllerState(UiFixture::Pressed({button}));
      });
      Click(page, ButtonPageIds::IDC_SETTING);
      f.SetControllerState(DIJOYSTATE2{});
    }

    // Detection while no controller is attached.
    if (!filled) {
      f.controller.attached = false;
      f.Tick();
      OnModal([&](QWidget* detect) {
        Settle(60);  // the dialog says so at its first timer event
        Shot(detect, "detect_button_no_controller");
        Escape(detect);
      });
      Click(page, ButtonPageIds::IDC_SETTING);
      f.controller.attached = true;
      f.Tick();
    }

    // The name dialog as Copy opens it; filled, a name it refuses and the refusal.
    OnModal([&](QWidget* dialog) {
      Shot(dialog, "input_name");
      if (filled) {
        Type(dialog, QStringLiteral("コピー/2"));
        Shot(dialog, "input_name_typed");
        OnModal([&](QWidget* box) {
          Shot(box, "message_forbidden_characters");
          Escape(box);
        });
        Click(dialog, IDOK);
      }
      Escape(dialog);
    });
    Click(page, ButtonPageIds::IDC_COPY);

    // The question before a favourite is deleted, answered No.
    OnModal([&](QWidget* box) {
      Shot(box, "message_delete_question");
      Escape(box);
    });
    Click(page, ButtonPageIds::IDC_DELETE);
  }

  void StickDialogs(UiFixture& f, CPropsheetMain& sheet, bool filled) {
    DialogPanel* page = Panel(sheet, StickPageIds::IDD);
    if (page == nullptr) return;
    const CStickOption before = f.settings.StickOption();

    // The digital speeds, and the detection its turbo button opens.
    Click(page, StickPageIds::kRadioDigital);
    OnModal([&](QWidget* dialog) {
      Shot(dialog, "stick_digital_speed");
      OnModal([&](QWidget* detect) {
        Shot(detect, "detect_button_turbo");
        Escape(detect);
      });
      Click(dialog, StickDialogIds::kTurboButton);
      Escape(dialog);
    });
    Click(page, StickPageIds::kSetDigital);

    // The analog relative mode's dead zone and speeds, with the stick's live position.
    if (filled) {
      DIJOYSTATE2 state{};
      state.lX = -420;
      state.lY = 135;
      f.SetControllerState(state);
    }
    Click(page, StickPageIds::kRadioAnalogRelative);
    OnModal([&](QWidget* dialog) {
      Settle(100);  // the live position comes from a 20 ms timer
      Shot(dialog, "stick_analog_relative");
      Escape(dialog);
    });
    Click(page, StickPageIds::kSetAnalogRelative);

    Click(page, StickPageIds::kRadioAnalogAbsolute);
    OnModal([&](QWidget* dialog) {
      Settle(100);
      Shot(dialog, "stick_analog_absolute");
      Escape(dialog);
    });
    Click(page, StickPageIds::kSetAnalogAbsolute);
    f.SetControllerState(DIJOYSTATE2{});

    // Back to the stored mode, so that the page's image shows it.
    f.settings.SetStickOption(before);
    const int radio = before.m_eMode == STICK_ANALOG_RELATIVE ? StickPageIds::kRadioAnalogRelative
                                                              : StickPageIds::kRadioDigital;
    Click(page, radio);
  }

  // The rule dialog as the page's add button opens it.
  void AutoSwitchDialogs(CPropsheetMain& sheet) {
    DialogPanel* page = Panel(sheet, AutoSwitchPageIds::IDD);
    if (page == nullptr) return;
    OnModal([&](QWidget* dialog) {
      Shot(dialog, "focus_rule");
      Escape(dialog);
    });
    Click(page, AutoSwitchPageIds::kAdd);
  }

  // The panel of a page of the sheet built from template `id`.
  DialogPanel* Panel(QWidget& window, int id) {
    for (DialogPanel* panel : window.findChildren<DialogPanel*>()) {
      if (panel->Template().resourceId == id) return panel;
    }
    Fail(QStringLiteral("no page %1").arg(id));
    return nullptr;
  }

  // The panel of a dialog window, for its controls.
  static DialogPanel* PanelOf(QWidget* window) {
    auto* panel = qobject_cast<DialogPanel*>(window);
    return panel != nullptr ? panel : window->findChild<DialogPanel*>();
  }

  void Click(QWidget* window, int id) {
    DialogPanel* panel = PanelOf(window);
    QWidget* control = panel != nullptr ? panel->Control(id) : nullptr;
    if (control == nullptr) {
      Fail(QStringLiteral("no control %1").arg(id));
      return;
    }
    QTest::mouseClick(control, Qt::LeftButton);
  }

  // Replaces the text of the dialog's edit box with `text`, typed as key events that
  // carry their text.
  static void Type(QWidget* dialog, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>();
    if (edit == nullptr) return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
    }
  }

  static void Escape(QWidget* window) {
    QPointer<QWidget> w = window;
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window) target = window;
    QTest::keyClick(target, Qt::Key_Escape);
    if (w != nullptr && w->isVisible()) w->close();
  }

  // Handles events for `ms` milliseconds of real time.
  static void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < ms);
  }

  // Runs `fn` on the next modal window to open (clicking its opener blocks in exec()).
  void OnModal(std::function<void(QWidget*)> fn) {
    QWidget* before = QApplication::activeModalWidget();
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    Poll(before, std::move(fn), timer);
  }

  void Poll(QWidget* before, std::function<void(QWidget*)> fn,
            std::shared_ptr<QElapsedTimer> timer) {
    QTimer::singleShot(5, qApp, [this, before, fn = std::move(fn), timer]() mutable {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && modal != before && modal->isVisible()) {
        fn(modal);
        return;
      }
      if (timer->elapsed() > kWindowTimeoutMs) {
        Fail(QStringLiteral("an expected window never opened"));
        return;
      }
      Poll(before, std::move(fn), timer);
    });
  }

  void Shot(QWidget* widget, const std::string& base) {
    QWidget* window = widget->window();
    const QString name = QString::fromStdString(base) + suffix_;
    QPixmap image;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
      window->ensurePolished();
      Settle(0);
      image = window->grab();
    } else {
      // The window manager's frame is drawn by another client: wait until the window is
      // exposed and framed, then take the screen's pixels.
      if (!QTest::qWaitForWindowExposed(window)) Fail(name + QStringLiteral(" never shown"));
      QElapsedTimer framed;
      framed.start();
      while (window->frameGeometry() == window->geometry() && framed.elapsed() < 1000) Settle(20);
      Settle(150);
      const QRect frame = window->frameGeometry();
      image = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
      Fail(QStringLiteral("could not write ") + path);
      return;
    }
    std::printf("%s\n", qPrintable(path));
  }

  void Fail(const QString& what) {
    std::fprintf(stderr, "quillaro-ui-screenshots: %s%s\n", qPrintable(what), qPrintable(suffix_));
    ++failures_;
  }

  QString folder_;
  QString suffix_;
  int failures_ = 0;
};

}  // namespace
}  // namespace quillaro

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillaro-ui-screenshots FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "quillaro-ui-screenshots: cannot create %s\n", argv[1]);
    return 1;
  }
  quillaro::Tour tour(folder);
  tour.Run(false);
  tour.Run(true);
  return tour.Failures() == 0 ? 0 : 1;
}
