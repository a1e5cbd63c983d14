// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/model_binding.h"

#include <QApplication>
#include <QKeyEvent>
#include <optional>
#include <set>
#include <utility>

#include "ui/dialog_template.h"
#include "ui/key_capture.h"
#include "ui/message_box.h"
#include "ui/modal_runs.h"

namespace quillaro {
namespace {

// Connects a PageModel to the Qt controls of a DialogPanel. Widget signals, timers, focus changes
// and captured keys become Events; Dispatch passes each to the model's Handle and writes the
// Changes it returns back through Apply. While Apply runs, applying_ is above zero, which keeps
// the text, list and slider handlers from reporting the model's own writes back to it. ModelPage
// and ModelDialog each own a binding and send it their life-cycle events, and ModelDialog also
// lets the model end the dialog through it.
QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// Remembers which keys are down, for KeyDown. An application-wide filter runs before the filters
// on single widgets, so it also sees the keys that a KeyCapture discards. The set starts empty: a
// key held since before the watcher was created counts as up until another press event arrives.
class ModelBinding::KeyboardWatcher final : public QObject {
 public:
  KeyboardWatcher() { qApp->installEventFilter(this); }
  ~KeyboardWatcher() override {
    // qApp is null once the application object is gone, and the filter went with it.
    if (qApp != nullptr) qApp->removeEventFilter(this);
  }
  bool Down(int vkey) const { return down_.contains(vkey); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (auto key = CaptureKeyEvent(*static_cast<QKeyEvent*>(event))) {
      if (type == QEvent::KeyPress) {
        down_.insert(key->vkey);
      } else {
        down_.erase(key->vkey);
      }
    }
    return false;
  }

 private:
  std::set<int> down_;
};

ModelBinding::ModelBinding(PageModel& model, DialogPanel& panel, QWidget& owner,
                           std::function<void(int)> end)
    : model_(model), panel_(panel), owner_(owner), end_(std::move(end)) {
  for (const ControlTemplate& c : panel_.Template().controls) {
    if (c.id == kNoId) continue;
    QWidget* widget = panel_.Control(c.id);
    if (const ControlBinder* binder = panel_.BinderOf(widget)) binder->Bind(*widget, c.id, *this);
  }
}

ModelBinding::~ModelBinding() {
  WatchKeyboard(false);
}

void ModelBinding::Forward(const Event& event) {
  if (applying_ == 0) Dispatch(event);
}

void ModelBinding::Watch(QWidget& widget, std::function<void(QEvent&)> handler) {
  watched_[&widget] = std::move(handler);
  widget.installEventFilter(this);
}

bool ModelBinding::eventFilter(QObject* watched, QEvent* event) {
  const auto it = watched_.find(watched);
  if (it != watched_.end()) it->second(*event);
  return false;
}

void ModelBinding::Detach() {
  // From here on Dispatch returns before it reaches the model, so signals still coming from the
  // widgets have no effect.
  detached_ = true;
  StopTimers();
  WatchKeyboard(false);
}

void ModelBinding::Dispatch(const Event& event) {
  if (detached_) return;
  // A focus asked for during the event goes to the control once it shows the event's
  // changes (a text set after the focus still ends selected whole). An event handled inside
  // this one (a modal run's) has its own.
  const std::optional<int> outer = std::exchange(focus_, std::nullopt);
  const Changes changes = model_.Handle(event, *this);
  ++applying_;
  for (const ControlChange& change : changes) Apply(change);
  --applying_;
  if (focus_) {
    QWidget* widget = panel_.Control(*focus_);
    if (const ControlBinder* binder = panel_.BinderOf(widget)) binder->Focus(*widget);
  }
  focus_ = outer;
}

void ModelBinding::Apply(const ControlChange& change) {
  QWidget* widget = panel_.Control(change.id);
  const ControlBinder* binder = panel_.BinderOf(widget);
  if (binder == nullptr) return;
  if (binder->Apply(*widget, change)) panel_.FitControl(change.id);
  if (change.enabled) widget->setEnabled(*change.enabled);
  if (change.visible) widget->setVisible(*change.visible);
}

bool ModelBinding::TimerActive(int id) const {
  const auto it = timers_.find(id);
  // False for an id that was never set and also for a stopped timer, whose entry stays in the map.
  return it != timers_.end() && it->second->isActive();
}

void ModelBinding::StopTimers() {
  for (auto& [id, timer] : timers_) timer->stop();
}

void ModelBinding::WatchKeyboard(bool on) {
  if (on) {
    // Switching on starts with a new watcher, and so with no key down.
    keyboard_ = std::make_unique<KeyboardWatcher>();
  } else {
    keyboard_.reset();
  }
}

int ModelBinding::RunModal(PageModel& dialog) {
  // Blocks until the dialog has ended. This binding's timers go on firing meanwhile.
  return RunModalDialog(dialog, &owner_);
}

int ModelBinding::RunModalSheet(SheetModel& sheet) {
  return RunModalSheetDialog(sheet, &owner_);
}

int ModelBinding::Message(const MessageRequest& request) {
  return ShowMessageBox(&owner_, Text(request.text), Text(request.caption), request.icon,
                        request.buttons);
}

void ModelBinding::SetTimer(int id, int milliseconds) {
  // The first use of an id creates an empty entry, and the timeout is connected just that once.
  // Setting the same id again restarts the existing timer with the new interval, without a second
  // Event::Timer per tick.
  std::unique_ptr<QTimer>& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    connect(timer.get(), &QTimer::timeout, this, [this, id] { Dispatch(Event::Timer(id)); });
  }
  timer->start(milliseconds);
}

void ModelBinding::KillTimer(int id) {
  if (const auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

void ModelBinding::Focus(int id) {
  focus_ = id;
}

void ModelBinding::EndDialog(int result) {
  // ModelPage passes no end function, so the call does nothing on a page.
  if (end_) end_(result);
}

void ModelBinding::CaptureKeys(int id, bool on) {
  QWidget* widget = panel_.Control(id);
  if (const ControlBinder* binder = panel_.BinderOf(widget)) binder->CaptureKeys(*widget, on);
}

bool ModelBinding::KeyDown(int vkey) const {
  // Without a watcher each key counts as up. ModelDialog has one from OnInitDialog until it is
  // done.
  return keyboard_ != nullptr && keyboard_->Down(vkey);
}

ModelPage::ModelPage(PageModel& model, QWidget* parent)
    : PropertyPage(model.Template(), parent),
      binding_(std::make_unique<ModelBinding>(model, *this, *this)) {}

// The base reads the template while the parameter still holds the model; then owned_ takes it over
// and the binding refers to it there. Members are initialised in declaration order, so owned_ must
// be declared before binding_.
ModelPage::ModelPage(std::unique_ptr<PageModel> owned, QWidget* parent)
    : PropertyPage(owned->Template(), parent),
      owned_(std::move(owned)),
      binding_(std::make_unique<ModelBinding>(*owned_, *this, *this)) {}

ModelPage::~ModelPage() = default;

void ModelPage::OnInitDialog() {
  binding_->Dispatch(Event::Init());
}

bool ModelPage::OnSetActive() {
  binding_->Dispatch(Event::SetActive());
  // The model's answer consists of changes to controls, so it has no way to refuse the activation;
  // the same holds for OnKillActive.
  return true;
}

bool ModelPage::OnKillActive() {
  binding_->Dispatch(Event::KillActive());
  return true;
}

ModelDialog::ModelDialog(PageModel& model, QWidget* parent)
    : TemplateDialog(model.Template(), parent),
      binding_(std::make_unique<ModelBinding>(model, *Panel(), *this, [this](int result) {
        // done() carries just Accepted or Rejected, so the model's exact code is kept here for Run
        // to return.
        result_ = result;
        done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
      })) {}

ModelDialog::ModelDialog(std::unique_ptr<PageModel> owned, QWidget* parent)
    : TemplateDialog(owned->Template(), parent), owned_(std::move(owned)) {
  binding_ = std::make_unique<ModelBinding>(*owned_, *Panel(), *this, [this](int result) {
    result_ = result;
    done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
  });
}

ModelDialog::~ModelDialog() {
  // Destroyed while open: the window goes all the same.
  if (live_) {
    live_ = false;
    binding_->StopTimers();
    binding_->WatchKeyboard(false);
    binding_->Dispatch(Event::Destroy());
  }
}

int ModelDialog::Run() {
  // Set beforehand because ModalRuns ends a window by calling done() directly, which leaves
  // result_ untouched; Run then answers IDCANCEL.
  result_ = IDCANCEL;
  ExecModal(*this);  // not shown while the open runs are being ended: IDCANCEL
  return result_;
}

void ModelDialog::OnInitDialog() {
  // Set before Init: if the model ends the dialog while handling it, done() must already know to
  // stop the timers and send Destroy.
  live_ = true;
  binding_->WatchKeyboard(true);
  binding_->Dispatch(Event::Init());
}

// OK does not close the dialog by itself. The model handles the event and calls EndDialog if it
// agrees, which leads to done(); otherwise the dialog stays open.
void ModelDialog::accept() {
  if (live_) binding_->Dispatch(Event::Ok());
}

// QDialog also sends Esc and the close box here, so they reach the model as Cancel.
void ModelDialog::reject() {
  if (live_) binding_->Dispatch(Event::Cancel());
}

void ModelDialog::done(int result) {
  if (live_) {
    // Cleared first, so that an EndDialog from the model while it handles Destroy cannot send
    // Destroy a second time.
    live_ = false;
    binding_->StopTimers();
    binding_->WatchKeyboard(false);
    binding_->Dispatch(Event::Destroy());
  }
  TemplateDialog::done(result);
}

ModelSheet::ModelSheet(SheetModel& model, QWidget* parent) : ModelSheet(nullptr, &model, parent) {}

ModelSheet::ModelSheet(std::unique_ptr<SheetModel> owned, QWidget* parent)
    : ModelSheet(std::move(owned), nullptr, parent) {}

ModelSheet::ModelSheet(std::unique_ptr<SheetModel> owned, SheetModel* model, QWidget* parent)
    : PropertySheet(QString(),
                    (model != nullptr ? *model : *owned).Buttons() == SheetButtons::kOkCancel
                        ? Buttons::kOkCancel
                        : Buttons::kNone,
                    parent),
      owned_(std::move(owned)),
      model_(model != nullptr ? *model : *owned_) {
  setWindowTitle(QString::fromStdString(model_.Title()));
  for (int i = 0; i < model_.PageCount(); ++i) AddPage(new ModelPage(model_.Page(i), this));
}

ModelSheet::~ModelSheet() {
  // Destroyed without an end (its owner went first): the active page still lets go of what
  // it holds. The pages go with the window, after the model.
  Deactivate(false);
  for (int i = 0; i < PageCount(); ++i) PageAt(i)->Binding().Detach();
}

int ModelSheet::Run() {
  return ExecModal(*this).value_or(QDialog::Rejected) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void ModelSheet::setVisible(bool visible) {
  if (visible && !shown_) {
    shown_ = true;
    // An index that names no page leaves the page set before.
    SetActivePage(model_.StartPage());
  }
  PropertySheet::setVisible(visible);
}

void ModelSheet::done(int result) {
  // OK and Cancel alike: the model learns the page the sheet ended on.
  model_.Ended(GetActiveIndex(), result == QDialog::Accepted ? IDOK : IDCANCEL);
  PropertySheet::done(result);
}

int RunModalDialog(PageModel& model, QWidget* parent) {
  return ModelDialog(model, parent).Run();
}

int RunModalSheetDialog(SheetModel& model, QWidget* parent) {
  return ModelSheet(model, parent).Run();
}

}  // namespace quillaro
