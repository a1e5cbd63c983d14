// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// One kind of template control in the Qt host: the widget it is drawn as, the user events
// it forwards to the page model, the changes of the model it shows, and the room it gives
// its text (pages/text_fit.h). The host itself knows no kind: it builds each control with
// the binder the table gives for the control's template (BinderFor), and leaves to it
// everything that depends on the kind.
//
// Binders hold no state: one of each serves every control of its kind. Whatever a control
// needs for its life (an event filter, a key capture) is a child of its widget or is kept by
// the host (ControlEvents).
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>

#include "pages/dialog_templates.h"
#include "pages/page_model.h"
#include "ui/text_fit.h"

class QEvent;
class QObject;
class QWidget;

namespace quillaro {

// Where a binder sends the user's events of one control: the host of a page model.
class ControlEvents {
 public:
  // Delivers a change of the control's value to the model, except while the host applies
  // the model's changes (applying a change raises no event back to the model).
  virtual void Forward(const Event& event) = 0;
  // Delivers a notice that is no value of the control's (the focus coming or going) in any
  // case: a focused control that a change disables or hides loses the focus, and the model
  // must learn of it.
  virtual void Notify(const Event& event) = 0;
  // The receiver of the control's signals: connections to it end with the host.
  virtual QObject& Receiver() = 0;
  // `handler` sees every event of `widget` before the widget does, while the host lives.
  virtual void Watch(QWidget& widget, std::function<void(QEvent&)> handler) = 0;

 protected:
  ~ControlEvents() = default;
};

class ControlBinder {
 public:
  virtual ~ControlBinder() = default;

  // The widget of `control`, a child of `parent` showing the template's text; the host
  // places it and applies the flags every kind has (disabled, hidden, tab stop).
  virtual QWidget* Make(const ControlTemplate& control, QWidget& parent) const = 0;
  // Where the widget goes, given the template's rectangle in pixels.
  virtual QRect Place(const QWidget& /*widget*/, const QRect& rect) const { return rect; }
  // Whether the control takes the keyboard focus (with Tab only when it is a tab stop).
  virtual bool TakesFocus() const { return true; }

  // Forwards the user's changes of the widget to `events` as control `id`.
  virtual void Bind(QWidget& /*widget*/, int /*id*/, ControlEvents& /*events*/) const {}
  // Shows the fields of `change` that this kind has, in the order of the host contract
  // (items, selection, range, position, text, look, checked); enabled and visible are the
  // host's. True when the text or the items changed, so that the host fits them again.
  virtual bool Apply(QWidget& widget, const ControlChange& change) const;
  // The keyboard focus to the control, as the dialog manager gives it.
  virtual void Focus(QWidget& widget) const;
  // Key capture on or off (DialogHost::CaptureKeys); nothing for a kind that has none.
  virtual void CaptureKeys(QWidget& /*widget*/, bool /*on*/) const {}

  // The control's text; empty for a kind without one.
  virtual QString Text(const QWidget& /*widget*/) const { return QString(); }
  virtual void SetText(QWidget& /*widget*/, const QString& /*text*/) const {}
  // The room of `text` in the widget, drawn in `font`; nothing needed for a kind that
  // draws no text of a template's.
  virtual TextRoom Measure(const QWidget& /*widget*/, const QFont& /*font*/,
                           const QString& /*text*/) const {
    return {};
  }
  // The room of what the control shows, in its own font.
  virtual TextRoom Shown(const QWidget& widget) const;
  // Draws the control's text in the first form of `base` it fits in (text_fit.h).
  virtual void Fit(QWidget& /*widget*/, const QFont& /*base*/) const {}

 protected:
  // Fit for a control with one text: the first form it fits in, or the tooltip.
  void FitOwnText(QWidget& widget, const QFont& base) const;
};

// The binder of a template control: by its kind, and for an edit box by its flags (a
// read-only edit box is a key box).
const ControlBinder& BinderFor(const ControlTemplate& control);
const ControlBinder& BinderFor(ControlKind kind, unsigned flags = kFlagNone);

}  // namespace quillaro
