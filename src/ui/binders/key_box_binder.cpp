// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The key box: an edit box that, while the model captures keys for it, hands each key
// pressed or released in it to the model instead of to itself, its window or a shortcut.
#include <QWidget>

#include "ui/binders/edit_binder.h"
#include "ui/key_capture.h"

namespace quillaro {
namespace {

KeyCapture* CaptureOf(QWidget& widget) {
  return widget.findChild<KeyCapture*>(QString(), Qt::FindDirectChildrenOnly);
}

class KeyBox final : public EditBoxBinder {
 public:
  void Bind(QWidget& widget, int id, ControlEvents& events) const override {
    EditBoxBinder::Bind(widget, id, events);
    // Off until the model asks for it.
    auto* capture = new KeyCapture(&widget);
    capture->SetEnabled(false);
    QObject::connect(
        capture, &KeyCapture::keyCaptured, &events.Receiver(),
        [&events, id](int vkey, int lparam) { events.Forward(Event::Key(id, vkey, lparam)); });
  }
  void CaptureKeys(QWidget& widget, bool on) const override {
    if (KeyCapture* capture = CaptureOf(widget)) capture->SetEnabled(on);
  }
};

}  // namespace

const ControlBinder& KeyBoxBinder() {
  static const KeyBox binder;
  return binder;
}

}  // namespace quillaro
