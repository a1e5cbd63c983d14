// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The widgets built from the dialog templates (pages/dialog_templates.h).
//
// Dialog units become pixels through the dialog font's base units, as Windows converts
// them for the Win32 front end, so both front ends lay a window out alike: horizontally the
// average width of the 52 ASCII letters divided by 4 per unit, vertically the font's height
// divided by 8 per unit. Code and tests address controls by their identifiers.
//
// Controls are built by their kinds' binders (binders/control_binder.h).
#pragma once

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QWidget>
#include <span>
#include <vector>

#include "pages/dialog_templates.h"

namespace quillaro {

class ControlBinder;

// The dialog font ("ＭＳ Ｐゴシック" 9 pt) mapped to an installed Japanese proportional Gothic:
// IPAPGothic, else a Noto Sans CJK JP face, else the default font; 9 pt, drawn slightly
// condensed (94 % of its natural width) so the Japanese texts fit the templates' boxes. A
// text that still does not fit its control is drawn in a narrower form of it (text_fit.h).
QFont DialogFont();

// Dialog units -> pixels for a font, measured at the font's natural width (stretch 100).
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const;  // horizontal units, rounded to the nearest pixel
  int Y(int units) const;
  QRect Rect(int x, int y, int cx, int cy) const;
  QSize Size(int cx, int cy) const;
  double BaseX() const { return baseX_; }
  double BaseY() const { return baseY_; }

 private:
  double baseX_;
  double baseY_;
};

// A widget holding the controls of a template at their positions.
class DialogPanel : public QWidget {
  Q_OBJECT

 public:
  explicit DialogPanel(const DialogTemplate& tmpl, QWidget* parent = nullptr);

  const DialogTemplate& Template() const { return tmpl_; }
  // The control with this identifier, or nullptr.
  QWidget* Control(int id) const { return controls_.value(id, nullptr); }
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }
  // The text of a static, button, edit or group box (UTF-8 aware QString).
  QString ControlText(int id) const;
  // Sets the text and draws it in the form of the dialog font it fits (text_fit.h).
  void SetControlText(int id, const QString& text);
  // Fits the control's text again, after its items changed (a list's or drop-down's).
  void FitControl(int id);
  // The binder each control was built by (null for a widget that is none of them).
  const ControlBinder* BinderOf(const QWidget* control) const;
  // The control built for entry `index` of the template's controls (fixed texts included).
  QWidget* ControlAt(std::size_t index) const {
    return index < built_.size() ? built_[index] : nullptr;
  }

 private:
  const DialogTemplate& tmpl_;
  QHash<int, QWidget*> controls_;
  std::vector<QWidget*> built_;
  QHash<const QWidget*, const ControlBinder*> binders_;
};

// A modal dialog built from a template (caption, size, controls). The push buttons with
// identifiers 1 (OK) and 2 (Cancel) call accept() and reject(); a subclass overrides those
// for its own OK and Cancel handling (Esc and the close box reach reject() too).
class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TemplateDialog(const DialogTemplate& tmpl, QWidget* parent = nullptr);
  DialogPanel* Panel() const { return panel_; }
  QWidget* Control(int id) const { return panel_->Control(id); }
  template <class T>
  T* ControlAs(int id) const {
    return panel_->ControlAs<T>(id);
  }
  void setVisible(bool visible) override;

 protected:
  // Runs each time the dialog is about to be shown (every exec() included), before it
  // becomes visible: the place to fill the controls and to start timers.
  virtual void OnInitDialog() {}

 private:
  DialogPanel* panel_;
};

}  // namespace quillaro
