// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/dialog_template.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

#include "ui/binders/control_binder.h"

namespace quillaro {
namespace {

constexpr int kDialogFontStretch = 94;  // percent of the natural width

// a * b / c rounded half away from zero.
int ScaleRounded(int a, double b, int c) {
  return static_cast<int>(std::lround(static_cast<double>(a) * b / static_cast<double>(c)));
}

}  // namespace

QFont DialogFont() {
  static const QFont font = [] {
    QFont f;
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"IPAPGothic", "Noto Sans CJK JP", "Noto Sans CJK"}) {
      if (installed.contains(QString::fromUtf8(family))) {
        f = QFont(QString::fromUtf8(family));
        break;
      }
    }
    f.setPointSize(kDialogFontPoints);
    // The stand-in's kana and kanji are wider against its Latin letters than those of the
    // font the templates name (kDialogFontFace); slightly condensed, the Japanese texts fit
    // their boxes again while the dialog units still come from the font's natural width.
    f.setStretch(kDialogFontStretch);
    return f;
  }();
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  QFont natural(font);
  natural.setStretch(QFont::Unstretched);
  const QFontMetricsF metrics(natural);
  const qreal width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = width / 52.0;
  baseY_ = static_cast<double>(QFontMetrics(natural).height());
}

int DialogUnits::X(int units) const {
  return ScaleRounded(units, baseX_, 4);
}
int DialogUnits::Y(int units) const {
  return ScaleRounded(units, baseY_, 8);
}

QRect DialogUnits::Rect(int x, int y, int cx, int cy) const {
  return QRect(X(x), Y(y), X(cx), Y(cy));
}

QSize DialogUnits::Size(int cx, int cy) const {
  return QSize(X(cx), Y(cy));
}

DialogPanel::DialogPanel(const DialogTemplate& tmpl, QWidget* parent)
    : QWidget(parent), tmpl_(tmpl) {
  setFont(DialogFont());
  const DialogUnits units(font());
  setFixedSize(units.Size(tmpl.cx, tmpl.cy));
  for (const ControlTemplate& c : tmpl.controls) {
    const ControlBinder& binder = BinderFor(c);
    QWidget* widget = binder.Make(c, *this);
    widget->setGeometry(binder.Place(*widget, units.Rect(c.x, c.y, c.cx, c.cy)));
    if ((c.flags & kFlagDisabled) != 0) widget->setEnabled(false);
    if ((c.flags & kFlagHidden) != 0) widget->hide();
    if (binder.TakesFocus()) {
      widget->setFocusPolicy((c.flags & kFlagTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (c.id != kNoId) controls_.insert(c.id, widget);
    binders_.insert(widget, &binder);
    built_.push_back(widget);
    binder.Fit(*widget, font());
  }
}

const ControlBinder* DialogPanel::BinderOf(const QWidget* control) const {
  return binders_.value(control, nullptr);
}

QString DialogPanel::ControlText(int id) const {
  QWidget* widget = Control(id);
  const ControlBinder* binder = BinderOf(widget);
  return binder != nullptr ? binder->Text(*widget) : QString();
}

void DialogPanel::SetControlText(int id, const QString& text) {
  QWidget* widget = Control(id);
  const ControlBinder* binder = BinderOf(widget);
  if (binder == nullptr) return;
  binder->SetText(*widget, text);
  binder->Fit(*widget, font());
}

void DialogPanel::FitControl(int id) {
  QWidget* widget = Control(id);
  if (const ControlBinder* binder = BinderOf(widget)) binder->Fit(*widget, font());
}

TemplateDialog::TemplateDialog(const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromUtf8(tmpl.caption));
  panel_ = new DialogPanel(tmpl, this);
  setFont(panel_->font());
  setFixedSize(panel_->size());
  if (auto* ok = panel_->ControlAs<QAbstractButton>(1)) {
    connect(ok, &QAbstractButton::clicked, this, [this] { accept(); });
  }
  if (auto* cancel = panel_->ControlAs<QAbstractButton>(2)) {
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
  }
}

void TemplateDialog::setVisible(bool visible) {
  if (visible && !isVisible()) OnInitDialog();
  QDialog::setVisible(visible);
}

}  // namespace quillaro
