// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The Qt host of a page model: forwards the events of the widgets built from the model's
// template to the model, applies the control changes it answers with, and carries out its
// requests (modal dialogs and sheets, message boxes, timers, focus, key capture, the end
// of a dialog). It decides nothing itself, and knows no kind of control: each control's
// binder (binders/control_binder.h) connects its events and shows its changes.
//
// Every page, dialog and sheet of the settings windows is one of the hosts below, whatever
// its model.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "pages/page_model.h"
#include "ui/binders/control_binder.h"
#include "ui/property_sheet.h"

namespace quillaro {

class DialogPanel;

class ModelBinding final : public QObject, public DialogHost, private ControlEvents {
  Q_OBJECT

 public:
  // Binds `panel`, built from the model's template, to `model`. `owner` owns the message
  // boxes and the modal windows the model asks for; `end` ends the hosted dialog with the
  // model's result (empty for a page, whose EndDialog does nothing).
  ModelBinding(PageModel& model, DialogPanel& panel, QWidget& owner,
               std::function<void(int)> end = {});
  ~ModelBinding() override;

  PageModel& Model() const { return model_; }
  // Delivers one event to the model and applies its answer; nothing once detached.
  void Dispatch(const Event& event);
  // Delivers a timer's event now, as if it had fired (tests step timers this way).
  void FireTimer(int id) { Dispatch(Event::Timer(id)); }
  // Delivers no more events: the model is about to go while the widgets stay a little
  // longer (a sheet owning its model destroys its pages after it).
  void Detach();
  bool TimerActive(int id) const;
  void StopTimers();
  // Follows the keyboard state of the whole program for KeyDown while on; turning it on
  // starts from no key down.
  void WatchKeyboard(bool on);

  // DialogHost.
  int RunModal(PageModel& dialog) override;
  int RunModalSheet(SheetModel& sheet) override;
  int Message(const MessageRequest& request) override;
  void SetTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;
  void Focus(int id) override;
  void EndDialog(int result) override;
  void CaptureKeys(int id, bool on) override;
  bool KeyDown(int vkey) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ControlEvents.
  void Forward(const Event& event) override;
  void Notify(const Event& event) override { Dispatch(event); }
  QObject& Receiver() override { return *this; }
  void Watch(QWidget& widget, std::function<void(QEvent&)> handler) override;

  void Apply(const ControlChange& change);

  PageModel& model_;
  DialogPanel& panel_;
  QWidget& owner_;
  std::function<void(int)> end_;
  std::map<QObject*, std::function<void(QEvent&)>> watched_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  // The program's keyboard state: virtual-key codes of the keys down, seen by an event
  // filter on the application while WatchKeyboard is on.
  class KeyboardWatcher;
  std::unique_ptr<KeyboardWatcher> keyboard_;
  std::optional<int> focus_;  // the control to focus once the event's changes show
  int applying_ = 0;          // changes being applied raise no events
  bool detached_ = false;
};

// A page of a property sheet hosting a page model.
class ModelPage : public PropertyPage {
  Q_OBJECT

 public:
  // `owned`: a model the page keeps for its life; otherwise `model` belongs to the caller
  // (a sheet model) and outlives the page.
  ModelPage(PageModel& model, QWidget* parent);
  ModelPage(std::unique_ptr<PageModel> owned, QWidget* parent);
  ~ModelPage() override;

  ModelBinding& Binding() const { return *binding_; }
  template <class Model>
  Model& ModelAs() const {
    return static_cast<Model&>(binding_->Model());
  }
  void OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;

 private:
  std::unique_ptr<PageModel> owned_;
  std::unique_ptr<ModelBinding> binding_;
};

// A modal dialog hosting a page model. OK (button 1, Enter) and Cancel (button 2, Esc,
// the close box) go to the model, which ends the dialog; any other end (done() from
// outside) ends it as the model's kDestroy.
class ModelDialog : public TemplateDialog {
  Q_OBJECT

 public:
  ModelDialog(PageModel& model, QWidget* parent);
  ModelDialog(std::unique_ptr<PageModel> owned, QWidget* parent);
  ~ModelDialog() override;

  ModelBinding& Binding() const { return *binding_; }
  template <class Model>
  Model& ModelAs() const {
    return static_cast<Model&>(binding_->Model());
  }
  // Runs the dialog modally to its parent's window (ExecModal): the model's result;
  // IDCANCEL when it was ended from outside, or not shown because the open modal windows
  // are being ended.
  int Run();

  void accept() override;
  void reject() override;
  void done(int result) override;

 protected:
  void OnInitDialog() override;

 private:
  std::unique_ptr<PageModel> owned_;
  std::unique_ptr<ModelBinding> binding_;
  bool live_ = false;  // between kInit and kDestroy
  int result_ = IDCANCEL;
};

// A property sheet hosting a sheet model: a page per page model, the model's title and
// buttons, opening on the model's start page when first shown. Ending it (done(), OK and
// Cancel of a modal sheet) tells the model which page was active; however it goes, the
// active page is left first.
class ModelSheet : public PropertySheet {
  Q_OBJECT

 public:
  // `model` outlives the sheet; or the sheet keeps `owned` for its life.
  ModelSheet(SheetModel& model, QWidget* parent);
  ModelSheet(std::unique_ptr<SheetModel> owned, QWidget* parent);
  ~ModelSheet() override;

  SheetModel& Model() const { return model_; }
  template <class Model>
  Model& ModelAs() const {
    return static_cast<Model&>(model_);
  }
  // The page of the model's page `index`, or null.
  ModelPage* PageAt(int index) const { return static_cast<ModelPage*>(Page(index)); }
  // Runs the sheet modally to its parent's window (ExecModal): IDOK or IDCANCEL (also when
  // it was not shown because the open modal windows are being ended).
  int Run();

  void setVisible(bool visible) override;

 protected:
  void done(int result) override;

 private:
  ModelSheet(std::unique_ptr<SheetModel> owned, SheetModel* model, QWidget* parent);

  std::unique_ptr<SheetModel> owned_;
  SheetModel& model_;
  bool shown_ = false;
};

// The model of type `Model` that `window` (a ModelDialog, ModelSheet or ModelPage) hosts;
// null when it hosts none or another.
template <class Model>
Model* HostedModel(QObject* window) {
  if (auto* dialog = qobject_cast<ModelDialog*>(window)) {
    return dynamic_cast<Model*>(&dialog->Binding().Model());
  }
  if (auto* page = qobject_cast<ModelPage*>(window)) {
    return dynamic_cast<Model*>(&page->Binding().Model());
  }
  if (auto* sheet = qobject_cast<ModelSheet*>(window)) return dynamic_cast<Model*>(&sheet->Model());
  return nullptr;
}

// Runs a model's dialog or sheet modally, owned by `parent`; returns the model's result.
int RunModalDialog(PageModel& model, QWidget* parent);
int RunModalSheetDialog(SheetModel& model, QWidget* parent);

}  // namespace quillaro
