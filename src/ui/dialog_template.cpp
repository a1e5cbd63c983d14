// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/dialog_template.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/text_fit.h"

namespace quillaro {
namespace {

constexpr const char* kIconResource = ":/icons/quillaro.svg";
constexpr int kIconPixels = 32;         // a static icon control takes the icon's own size
constexpr int kDialogFontStretch = 94;  // percent of the natural width
// A static text one line high never wraps: a second line would only hide its end.
constexpr int kOneLineHeight = 8;

// a * b / c rounded half away from zero.
int ScaleRounded(int a, double b, int c) {
  return static_cast<int>(std::lround(static_cast<double>(a) * b / static_cast<double>(c)));
}

// A static text on one line that its control cannot hold (in no form of the font) ends in
// an ellipsis where it is cut; its text stays whole, and shows whole as its tooltip.
class StaticText final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QRect room = contentsRect();
    const QFontMetrics metrics(font());
    if (wordWrap() || metrics.horizontalAdvance(text()) <= room.width()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(room, static_cast<int>(alignment()),
                     metrics.elidedText(text(), Qt::ElideRight, room.width()));
  }
};

// A group box whose caption sits on its frame line: the frame's top runs through the middle
// of the caption's line and stops a little before and after the caption. A caption longer
// than its room ends in an ellipsis (its text fit gives it a tooltip).
class GroupFrame final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    const int indent = GroupCaptionIndent(font());
    const int room = std::max(width() - 2 * indent, 0);
    const int needed = static_cast<int>(std::ceil(metrics.horizontalAdvance(title()) - 1e-4));
    const int shown = title().isEmpty() ? 0 : std::min(needed, room);
    const int gap = title().isEmpty() ? 0 : 2;
    const int top = static_cast<int>(metrics.height()) / 2;
    const int left = 0;
    const int right = width() - 2;
    const int bottom = height() - 2;
    // An etched line: a dark one with a light one just below and to its right.
    for (const auto& [offset, role] :
         {std::pair{0, QPalette::Dark}, std::pair{1, QPalette::Light}}) {
      painter.setPen(palette().color(role));
      const int l = left + offset;
      const int r = right + offset;
      const int t = top + offset;
      const int b = bottom + offset;
      painter.drawLine(l, t, l, b);
      painter.drawLine(l, b, r, b);
      painter.drawLine(r, t, r, b);
      if (shown == 0) {
        painter.drawLine(l, t, r, t);
      } else {
        painter.drawLine(l, t, indent - gap - 1, t);
        painter.drawLine(indent + shown + gap, t, r, t);
      }
    }
    if (shown == 0) return;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QString text =
        needed <= room ? title() : QFontMetrics(font()).elidedText(title(), Qt::ElideRight, room);
    painter.drawText(QRect(indent, 0, shown, static_cast<int>(std::ceil(metrics.height()))),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
};

// A slider with its tick marks drawn in the text colour, enabled or not: the style's own
// marks are too faint to see on an enabled slider.
class TickedSlider final : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (isSliderDown()) {
      option.activeSubControls = QStyle::SC_SliderHandle;
      option.state |= QStyle::State_Sunken;
    }
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (tickPosition() == NoTicks || maximum() <= minimum()) return;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int length = handle.width();
    const int span = width() - length;
    // Without an interval of its own, a mark at each step, or at each page where steps
    // would crowd closer than three pixels.
    int interval = tickInterval();
    if (interval <= 0) {
      interval = singleStep();
      if (QStyle::sliderPositionFromValue(minimum(), maximum(), minimum() + interval, span) <
          kMinTickGap) {
        interval = pageStep();
      }
    }
    interval = std::max(interval, 1);
    const int bottom = std::max(handle.top() - 2, kTickLength);
    for (int value = minimum(); value <= maximum(); value += interval) {
      const int x =
          QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, invertedAppearance()) +
          length / 2;
      // The marks at both ends are one pixel longer, as those of the Win32 host.
      const bool end = value == minimum() || value == maximum();
      painter.drawLine(x, bottom - kTickLength - (end ? 1 : 0), x, bottom);
    }
  }

 private:
  static constexpr int kTickLength = 3;
  static constexpr int kMinTickGap = 3;  // pixels between marks at the least
};

QWidget* MakeControl(const ControlTemplate& c, QWidget* parent) {
  const QString text = QString::fromUtf8(c.text != nullptr ? c.text : "");
  switch (c.kind) {
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre: {
      auto* label = new StaticText(text, parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(c.cy > kOneLineHeight + kOneLineHeight / 2);
      label->setAlignment(Qt::AlignTop |
                          (c.kind == ControlKind::kStatic ? Qt::AlignLeft : Qt::AlignHCenter));
      return label;
    }
    case ControlKind::kGroupBox:
      return new GroupFrame(text, parent);
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* button = new QPushButton(text, parent);
      if (c.kind == ControlKind::kDefPushButton) button->setDefault(true);
      return button;
    }
    case ControlKind::kRadio:
      return new QRadioButton(text, parent);
    case ControlKind::kCheckBox:
      return new QCheckBox(text, parent);
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly((c.flags & kFlagReadOnly) != 0);
      return edit;
    }
    case ControlKind::kComboList:
      return new QComboBox(parent);
    case ControlKind::kListBox: {
      auto* list = new QListWidget(parent);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      // Every item is one line of the dialog font: the view need not measure each of them
      // (with many favourites that would take seconds).
      list->setUniformItemSizes(true);
      return list;
    }
    case ControlKind::kSlider: {
      auto* slider = new TickedSlider(Qt::Horizontal, parent);
      slider->setTickPosition(QSlider::TicksAbove);
      return slider;
    }
    case ControlKind::kIcon: {
      auto* label = new QLabel(parent);
      if (QFile::exists(QString::fromUtf8(kIconResource))) {
        label->setPixmap(QIcon(QString::fromUtf8(kIconResource)).pixmap(kIconPixels));
      }
      return label;
    }
  }
  return new QWidget(parent);
}

bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre:
    case ControlKind::kGroupBox:
    case ControlKind::kIcon:
      return false;
    default:
      return true;
  }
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

  QButtonGroup* radioGroup = nullptr;
  std::vector<QWidget*> groupBoxes;
  for (const ControlTemplate& c : tmpl.controls) {
    QWidget* widget = MakeControl(c, this);
    QRect rect = units.Rect(c.x, c.y, c.cx, c.cy);
    if (c.kind == ControlKind::kComboList) {
      // The template gives the height of the open list; the closed box is one line.
      rect.setHeight(widget->sizeHint().height());
    } else if (c.kind == ControlKind::kIcon) {
      rect.setSize(QSize(kIconPixels, kIconPixels));
    } else if (c.kind == ControlKind::kStatic || c.kind == ControlKind::kStaticCentre) {
      // A text box lower than one line of the font would cut the line's descenders.
      rect.setHeight(std::max(rect.height(), QFontMetrics(font()).height()));
    }
    widget->setGeometry(rect);
    if ((c.flags & kFlagDisabled) != 0) widget->setEnabled(false);
    if ((c.flags & kFlagHidden) != 0) widget->hide();
    if (TakesFocus(c.kind)) {
      widget->setFocusPolicy((c.flags & kFlagTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (c.kind == ControlKind::kRadio) {
      if (radioGroup == nullptr) radioGroup = new QButtonGroup(this);
      radioGroup->addButton(static_cast<QRadioButton*>(widget));
    } else {
      radioGroup = nullptr;
    }
    if (c.kind == ControlKind::kGroupBox) groupBoxes.push_back(widget);
    if (c.id != kNoId) controls_.insert(c.id, widget);
    kinds_.insert(widget, c.kind);
    built_.push_back(widget);
    FitControlText(*widget, c.kind, font());
  }
  // Frames stay behind the controls they enclose.
  for (QWidget* box : groupBoxes) box->lower();
}

QString DialogPanel::ControlText(int id) const {
  QWidget* widget = Control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  return QString();
}

void DialogPanel::SetControlText(int id, const QString& text) {
  QWidget* widget = Control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    box->setTitle(text);
  }
  FitControl(id);
}

void DialogPanel::FitControl(int id) {
  if (QWidget* widget = Control(id)) FitControlText(*widget, KindOf(widget), font());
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
