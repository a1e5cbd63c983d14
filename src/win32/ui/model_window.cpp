// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/model_window.h"

#include <commctrl.h>

#include <string>

#include "platform/keyhook/keyboard_hook.h"
#include "win32/ui/dialog_template.h"
#include "win32/ui/message_box.h"
#include "win32/ui/modal_runs.h"
#include "win32/ui/property_sheet.h"
#include "win32/ui/ui_resources.h"
#include "win32/ui/win32_text.h"

namespace quillaro {

ModelWindow::ModelWindow(PageModel& model, Role role) : model_(model), role_(role) {
  for (const ControlTemplate& c : model_.Template().controls) {
    if (c.id != kNoId) binders_[c.id] = &BinderFor(c);
  }
}

ModelWindow::~ModelWindow() {
  // The hook's callback holds this object's address and must not outlive it.
  if (hook_) hook_->Remove();
}

void ModelWindow::AttachToSheet(SheetWindow* sheet, int index) {
  sheet_ = sheet;
  pageIndex_ = index;
}

INT_PTR CALLBACK ModelWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Declared first, so it ends last: deletions that wait for the procedures can run only after the
  // last use of self here.
  ProcedureScope scope;
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
  }
  auto* self = reinterpret_cast<ModelWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
  // Messages such as WM_SETFONT come before WM_INITDIALOG has stored the object, and get the
  // default handling.
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) return self->OnInit(window) ? TRUE : FALSE;
  return self->OnMessage(message, wParam, lParam);
}

// The same as DialogProc, except that a sheet passes the page's PROPSHEETPAGEW at WM_INITDIALOG,
// and the object is in that structure's own lParam.
INT_PTR CALLBACK ModelWindow::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProcedureScope scope;
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, page->lParam);
  }
  auto* self = reinterpret_cast<ModelWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) return self->OnInit(window) ? TRUE : FALSE;
  return self->OnMessage(message, wParam, lParam);
}

bool ModelWindow::OnInit(HWND window) {
  hwnd_ = window;
  // The controls in creation order, which is the template's.
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  const auto& controls = model_.Template().controls;
  if (children.size() == controls.size()) {
    const BinderContext context = Context();
    for (std::size_t i = 0; i < children.size(); ++i) {
      BinderFor(controls[i]).Created(children[i], context);
    }
  }
  if (run_ != nullptr) ModalRunWindow(run_, window);

  initialising_ = true;
  Dispatch(Event::Init());
  initialising_ = false;
  if (initFocus_ != kNoId) {
    // The dialog manager's own focus, with an edit box's text selected whole.
    if (HWND control = ::GetDlgItem(window, initFocus_)) {
      ::SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
      return false;
    }
  }
  return true;
}

INT_PTR ModelWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_HSCROLL: {
      auto* control = reinterpret_cast<HWND>(lParam);
      if (control == nullptr) return FALSE;
      const int id = ::GetDlgCtrlID(control);
      if (const ControlBinder* binder = BinderOf(id, control)) {
        Forward(binder->Scroll(control, id, LOWORD(wParam)));
      }
      return TRUE;
    }
    case WM_TIMER:
      if (timers_.contains(static_cast<int>(wParam))) {
        Dispatch(Event::Timer(static_cast<int>(wParam)));
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
      hwnd_ = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

void ModelWindow::OnCommand(int id, int code, HWND control) {
  if (role_ == Role::kDialog && (id == IDOK || id == IDCANCEL)) {
    // The buttons, Enter and Esc, and the close box (DefDlgProc sends IDCANCEL for it).
    if (code == BN_CLICKED || control == nullptr) {
      Dispatch(id == IDOK ? Event::Ok() : Event::Cancel());
    }
    return;
  }
  if (control == nullptr) {
    // A command sent to the window (ID_UPDATE_CONTROL from the tray).
    if (code == 0) Dispatch(Event::Command(id));
    return;
  }
  if (const ControlBinder* binder = BinderOf(id, control)) {
    Forward(binder->Command(control, id, code));
  }
}

bool ModelWindow::OnNotify(const NMHDR& header) {
  const int id = static_cast<int>(header.idFrom);
  if (const ControlBinder* binder = BinderOf(id, header.hwndFrom)) {
    const Notified notified = binder->Notify(header);
    Forward(notified.event);
    if (notified.handled) {
      if (hwnd_ != nullptr) SetResult(notified.result);
      return true;
    }
  }
  if (role_ != Role::kPage || sheet_ == nullptr) return false;
  switch (header.code) {
    case PSN_SETACTIVE:
      if (sheet_->Finished()) {
        SetResult(0);
        return true;
      }
      sheet_->PageActivated(pageIndex_, hwnd_);
      active_ = true;
      Dispatch(Event::SetActive());
      SetResult(0);
      return true;
    case PSN_KILLACTIVE:
      KillActive();
      SetResult(FALSE);
      return true;
    case PSN_APPLY:
      sheet_->Applied();
      SetResult(PSNRET_NOERROR);
      return true;
    case PSN_RESET:
      // Cancel, Esc or the close box of the sheet: the active page hears of it first.
      sheet_->Reset();
      return true;
    case PSN_QUERYCANCEL:
      SetResult(FALSE);
      return true;
    default:
      return false;
  }
}

// A dialog procedure returns only whether it handled the message. For notifications the real
// result is read from this window field, and only when the procedure returns TRUE.
void ModelWindow::SetResult(LRESULT result) const {
  ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
}

INT_PTR ModelWindow::OnCtlColor(HDC dc, HWND control) {
  const ControlBinder* binder = BinderOf(::GetDlgCtrlID(control), control);
  const HBRUSH brush = binder != nullptr ? binder->Colour(control, dc) : nullptr;
  return brush != nullptr ? reinterpret_cast<INT_PTR>(brush) : FALSE;
}

// Pairs each activation with at most one KillActive event. The flag is cleared before the event,
// so a second call, from the sheet or from OnDestroy, finds nothing to do.
void ModelWindow::KillActive() {
  if (!active_) return;
  active_ = false;
  Dispatch(Event::KillActive());
}

void ModelWindow::OnDestroy() {
  // A page still active when its sheet goes stops being active first.
  KillActive();
  if (hook_) hook_->Remove();
  // The system function is called here, not the member KillTimer, which would erase from the set
  // while it is being walked.
  for (const int id : timers_) ::KillTimer(hwnd_, static_cast<UINT_PTR>(id));
  timers_.clear();
  Dispatch(Event::Destroy());
  // Set after the Destroy event, which has to pass Dispatch itself; later events are dropped.
  destroyed_ = true;
}

void ModelWindow::Forward(const std::optional<Event>& event) {
  if (!event) return;
  if (applying_ > 0) {
    // A capturing box that loses the focus to a change is dealt with once the changes are
    // in (Apply).
    if (event->kind == EventKind::kFocus && event->value == 0) focusLost_ = true;
    return;
  }
  Dispatch(*event);
}

// Each event goes to the model here, and the changes it answers with go to the controls. Handle
// may open a modal dialog through this object and return much later, so the window is tested after
// the call, not before. The answer to Destroy is ignored, since the controls are about to go.
void ModelWindow::Dispatch(const Event& event) {
  if (destroyed_) return;
  const Changes changes = model_.Handle(event, *this);
  if (hwnd_ != nullptr && event.kind != EventKind::kDestroy) Apply(changes);
}

void ModelWindow::Apply(const Changes& changes) {
  // A count, not a flag: an Apply nested in another must not end the outer one's silence.
  ++applying_;
  for (const ControlChange& change : changes) ApplyOne(change);
  --applying_;
  if (applying_ == 0 && focusLost_) {
    // A capturing box that lost the focus to a change (disabled while focused) stops
    // capturing as if the user had left it.
    focusLost_ = false;
    if (captureId_ != kNoId && ::GetFocus() != ::GetDlgItem(hwnd_, captureId_)) {
      Dispatch(Event::Focus(captureId_, false));
    }
  }
}

void ModelWindow::ApplyOne(const ControlChange& c) {
  HWND control = ::GetDlgItem(hwnd_, c.id);
  const ControlBinder* binder = BinderOf(c.id, control);
  if (binder == nullptr) return;
  binder->Apply(control, c, Context());
  if (c.enabled) ::EnableWindow(control, *c.enabled ? TRUE : FALSE);
  if (c.visible) ::ShowWindow(control, *c.visible ? SW_SHOW : SW_HIDE);
}

const ControlBinder* ModelWindow::BinderOf(int id, HWND control) const {
  if (control == nullptr || hwnd_ == nullptr || ::GetParent(control) != hwnd_) return nullptr;
  const auto it = binders_.find(id);
  return it != binders_.end() ? it->second : nullptr;
}

BinderContext ModelWindow::Context() {
  return {fonts_, reinterpret_cast<HFONT>(::SendMessageW(hwnd_, WM_GETFONT, 0, 0))};
}

int ModelWindow::RunModal(PageModel& dialog) {
  return RunModalDialog(dialog, hwnd_);
}

int ModelWindow::RunModalSheet(SheetModel& sheet) {
  return RunModalPropertySheet(sheet, hwnd_);
}

int ModelWindow::Message(const MessageRequest& request) {
  return ShowMessageBox(hwnd_, request);
}

// A second call with the same id restarts the timer with the new interval, and the set still holds
// the id once.
void ModelWindow::SetTimer(int id, int milliseconds) {
  if (hwnd_ == nullptr) return;
  ::SetTimer(hwnd_, static_cast<UINT_PTR>(id), static_cast<UINT>(milliseconds), nullptr);
  timers_.insert(id);
}

void ModelWindow::KillTimer(int id) {
  if (hwnd_ != nullptr) ::KillTimer(hwnd_, static_cast<UINT_PTR>(id));
  // A WM_TIMER already in the queue survives the kill; without its id in the set, OnMessage
  // ignores it.
  timers_.erase(id);
}

void ModelWindow::Focus(int id) {
  if (hwnd_ == nullptr) return;
  // If the model asks more than once during its first event, the last request counts.
  if (initialising_) {
    initFocus_ = id;
    return;
  }
  if (HWND control = ::GetDlgItem(hwnd_, id)) {
    ::SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  }
}

void ModelWindow::EndDialog(int result) {
  // The first result stands; later calls are ignored. The window stays until control is back in
  // the dialog's loop, so messages may still arrive after this.
  if (role_ != Role::kDialog || hwnd_ == nullptr || ended_) return;
  ended_ = true;
  result_ = result;
  ::EndDialog(hwnd_, result);
}

void ModelWindow::CaptureKeys(int id, bool on) {
  // Turning off ends the capture whatever id is given, and keeps the hook object for the next
  // time.
  if (!on) {
    if (hook_) hook_->Remove();
    captureId_ = kNoId;
    return;
  }
  if (!hook_) hook_ = std::make_unique<ThreadKeyboardHook>();
  captureId_ = id;
  hook_->Install([this, id](std::int32_t vkey, std::int32_t lparam) {
    // The hook calls this outside DialogProc and PageProc, so it needs its own count to hold back
    // deletions while the model handles the key.
    ProcedureScope scope;
    Dispatch(Event::Key(id, vkey, lparam));
  });
}

// Tells the key's state as of the messages this thread has taken from its queue, not as of this
// instant.
bool ModelWindow::KeyDown(int vkey) const {
  BYTE state[256] = {};
  if (!::GetKeyboardState(state)) return false;
  // The high bit says that the key is down, the low bit that it is toggled. Caps Lock on but not
  // held is 0x01, and 0x01 & 0xF0 is 0, so false; held it is 0x80 or 0x81, so true. The index is
  // cut to 0..255 to stay in the array.
  return (state[static_cast<unsigned>(vkey) & 0xFFu] & 0xF0) != 0;
}

int RunModalDialog(PageModel& model, HWND owner) {
  ModalRun* run = BeginModalRun(ModalKind::kDialog, owner);
  if (run == nullptr) return IDCANCEL;
  EnsureCommonControls();
  const DialogTemplateBlob blob(model.Template());
  ModelWindow window(model, ModelWindow::Role::kDialog);
  window.run_ = run;
  const INT_PTR status = ::DialogBoxIndirectParamW(
      UiModule(), blob.Get(), owner, &ModelWindow::DialogProc, reinterpret_cast<LPARAM>(&window));
  const bool endedFromOutside = run->endedFromOutside;
  EndModalRun(run);
  if (status == -1 || endedFromOutside || !window.ended_) return IDCANCEL;
  return window.result_;
}

}  // namespace quillaro
