// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/model_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QSlider>
#include <QStringList>
#include <set>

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

// Sets a radio's or check box's state whatever its group: an exclusive group would refuse
// to uncheck its checked button, and the model decides every state itself.
void SetChecked(QAbstractButton* button, bool checked) {
  QButtonGroup* group = button->group();
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool autoExclusive = button->autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

// A read-only box drawn like an editable one: the look's text colour on the window
// background; otherwise the style's own colours.
void SetLook(QLineEdit* edit, const EditLook& look) {
  // Starting from the style's palette instead of the box's own drops the colours of an earlier
  // look when look.editable is false.
  QPalette palette = QApplication::palette(edit);
  if (look.editable) {
    const QColor background = QApplication::palette().color(QPalette::Active, QPalette::Base);
    // The Disabled group keeps the style's colours, so a disabled box still looks disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::Text, QColor(look.text.r, look.text.g, look.text.b));
      palette.setColor(group, QPalette::Base, background);
    }
  }
  edit->setPalette(palette);
}

QStringList Items(const std::vector<std::string>& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const std::string& item : items) list.append(Text(item));
  return list;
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

// Connects each control that has an id and a widget in the panel. The model, panel and owner are
// not owned and must outlive the binding.
ModelBinding::ModelBinding(PageModel& model, DialogPanel& panel, QWidget& owner,
                           std::function<void(int)> end)
    : model_(model), panel_(panel), owner_(owner), end_(std::move(end)) {
  for (const ControlTemplate& c : panel_.Template().controls) {
    if (c.id == kNoId) continue;
    if (QWidget* widget = panel_.Control(c.id)) Connect(c, widget);
  }
}

ModelBinding::~ModelBinding() {
  WatchKeyboard(false);
}

void ModelBinding::Connect(const ControlTemplate& c, QWidget* widget) {
  const int id = c.id;
  switch (c.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
      // A dialog's OK and Cancel reach the model through the dialog (ModelDialog).
      if (id == IDOK || id == IDCANCEL) break;
      connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
              [this, id] { Dispatch(Event::Click(id)); });
      break;
    case ControlKind::kRadio:
    case ControlKind::kCheckBox:
      // QAbstractButton emits clicked for a click but not for setChecked, so Apply cannot trigger
      // this handler and it needs no applying_ test.
      connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
              [this, id](bool checked) { Dispatch(Event::Click(id, checked)); });
      break;
    case ControlKind::kEdit: {
      auto* edit = static_cast<QLineEdit*>(widget);
      connect(edit, &QLineEdit::textChanged, this, [this, id](const QString& text) {
        if (applying_ == 0) Dispatch(Event::EditChange(id, text.toStdString()));
      });
      // Lets eventFilter turn the watched object back into its control id.
      watched_[edit] = id;
      // The KeyCapture created next installs its filter later, and Qt runs the latest filter
      // first. It passes focus events on, so this binding still receives them.
      edit->installEventFilter(this);
      // Off until the model asks for it (CaptureKeys).
      auto* capture = new KeyCapture(edit);
      capture->SetEnabled(false);
      connect(capture, &KeyCapture::keyCaptured, this,
              [this, id](int vkey, int lparam) { Dispatch(Event::Key(id, vkey, lparam)); });
      captures_[id] = capture;
      break;
    }
    case ControlKind::kComboList:
      // The activated signal reports a choice by the user, even of the entry already current, and
      // is not emitted by setCurrentIndex; so there is no applying_ test here either.
      connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
              [this, id](int index) { Dispatch(Event::SelChange(id, index)); });
      break;
    case ControlKind::kListBox: {
      auto* list = static_cast<QListWidget*>(widget);
      // After the selection has moved (a mouse press moves the current row before it
      // selects).
      connect(list, &QListWidget::itemSelectionChanged, this, [this, id, list] {
        if (applying_ != 0) return;
        const QList<QListWidgetItem*> selected = list->selectedItems();
        // A selection that has become empty is not reported to the model.
        if (!selected.isEmpty()) Dispatch(Event::SelChange(id, list->row(selected.front())));
      });
      break;
    }
    case ControlKind::kSlider: {
      auto* slider = static_cast<QSlider*>(widget);
      connect(slider, &QSlider::valueChanged, this, [this, id](int value) {
        if (applying_ == 0) Dispatch(Event::SliderMoved(id, value));
      });
      watched_[slider] = id;
      slider->installEventFilter(this);
      break;
    }
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre:
    case ControlKind::kGroupBox:
    case ControlKind::kIcon:
      break;
  }
}

bool ModelBinding::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const auto it = watched_.find(watched);
  if (it == watched_.end()) return false;
  const int id = it->second;
  if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
    // Sliders are in watched_ as well, but focus events are reported for edits alone.
    if (qobject_cast<QLineEdit*>(watched) != nullptr) {
      Dispatch(Event::Focus(id, type == QEvent::FocusIn));
    }
  } else if (type == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Before the slider sees the release: a click beside the handle has moved it on the
    // press, and a drag has moved it with the mouse, so the position is final.
    if (auto* slider = qobject_cast<QSlider*>(watched); slider != nullptr && slider->isEnabled()) {
      Dispatch(Event::SliderReleased(id, slider->value()));
    }
  }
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
  // Handle gets this binding and may open a modal window through it. The nested event loop can
  // then enter Dispatch again for another event before this call returns.
  const Changes changes = model_.Handle(event, *this);
  // A counter instead of a flag, so that a nested Dispatch does not lift the guard of an outer one
  // when it finishes.
  ++applying_;
  for (const ControlChange& change : changes) Apply(change);
  --applying_;
}

// Writes the fields that the change has set and leaves the others alone. The order matters: items
// come before the selection that indexes them, and the range before the position.
void ModelBinding::Apply(const ControlChange& change) {
  QWidget* widget = panel_.Control(change.id);
  if (widget == nullptr) return;
  auto* list = qobject_cast<QListWidget*>(widget);
  auto* combo = qobject_cast<QComboBox*>(widget);
  auto* slider = qobject_cast<QSlider*>(widget);
  if (change.items) {
    if (list != nullptr) {
      list->clear();
      list->addItems(Items(*change.items));
      if (!change.selection) list->setCurrentRow(-1);
    } else if (combo != nullptr) {
      combo->clear();
      combo->addItems(Items(*change.items));
      // Filling an empty combo box makes Qt select its first entry, so a change without a
      // selection must clear it explicitly.
      if (!change.selection) combo->setCurrentIndex(-1);
    }
  }
  if (change.items) panel_.FitControl(change.id);
  if (change.selection) {
    if (list != nullptr) list->setCurrentRow(*change.selection);
    if (combo != nullptr) combo->setCurrentIndex(*change.selection);
  }
  if (change.range && slider != nullptr) {
    // QSlider clamps its value to the current range. With the old range still at 0..99, a position
    // of 150 would end up as 99.
    slider->setRange(change.range->min, change.range->max);
    slider->setTickInterval(change.range->tickFrequency);
    slider->setPageStep(change.range->pageSize);
    slider->setSingleStep(1);
  }
  if (change.position && slider != nullptr) slider->setValue(*change.position);
  if (change.text) panel_.SetControlText(change.id, Text(*change.text));
  if (change.look) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) SetLook(edit, *change.look);
  }
  if (change.checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) SetChecked(button, *change.checked);
  }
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
  QWidget* widget = panel_.Control(id);
  if (widget == nullptr) return;
  // Selecting the whole text lets the user's next typing replace it.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
  widget->setFocus();
}

void ModelBinding::EndDialog(int result) {
  // ModelPage passes no end function, so the call does nothing on a page.
  if (end_) end_(result);
}

void ModelBinding::CaptureKeys(int id, bool on) {
  if (const auto it = captures_.find(id); it != captures_.end() && it->second) {
    it->second->SetEnabled(on);
  }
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

}  // namespace quillaro
