// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The application icon, at the icon's own size.
#include <QFile>
#include <QIcon>
#include <QLabel>

#include "ui/binders/control_binder.h"

namespace quillaro {
namespace {

constexpr const char* kIconResource = ":/icons/quillaro.svg";
constexpr int kIconPixels = 32;

class Icon final : public ControlBinder {
 public:
  QWidget* Make(const ControlTemplate& /*control*/, QWidget& parent) const override {
    auto* label = new QLabel(&parent);
    if (QFile::exists(QString::fromUtf8(kIconResource))) {
      label->setPixmap(QIcon(QString::fromUtf8(kIconResource)).pixmap(kIconPixels));
    }
    return label;
  }
  QRect Place(const QWidget& /*widget*/, const QRect& rect) const override {
    return QRect(rect.topLeft(), QSize(kIconPixels, kIconPixels));
  }
  bool TakesFocus() const override { return false; }
};

}  // namespace

const ControlBinder& IconBinder() {
  static const Icon binder;
  return binder;
}

}  // namespace quillaro
