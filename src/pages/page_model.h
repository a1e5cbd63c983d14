// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The page models: the behaviour of every page and dialog of the settings windows, with no
// toolkit. A front end (a host) builds a window from the model's template, forwards the
// window's events to the model, applies the control changes the model answers with, and
// carries out the requests the model makes of it (DialogHost). The host holds no logic of
// its own: everything a control shows comes from the model.
//
// The contract for a host, per window:
//   - Build the controls of Template() at their rectangles, with the template's texts and
//     flags. Controls with an identifier are addressed by it.
//   - Send kInit once the window exists (WM_INITDIALOG; a page of a sheet: before its first
//     kSetActive), then every notification below as it happens, and kDestroy when the
//     window goes (a modal dialog: when its run ends, however it ends).
//   - Apply each ControlChange of every Handle() answer, in order, before the next event.
//     Applying a change raises no event back to the model.
//   - Report the user's own changes of a control's value with the event that carries it
//     (kSelChange, kEditChange, kClick of a check box or radio, kSliderMoved), so that the
//     model's view (View) stays what the window shows.
//   - Do not end a modal dialog by itself on OK or Cancel: send kOk or kCancel and let the
//     model call EndDialog.
//
// Threads: everything runs on the user-interface thread. Handle is re-entrant: an event
// that arrives while an earlier one still runs (inside RunModal or Message) is handled, and
// answers its own changes and those the earlier one had made until then.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/dialog_results.h"
#include "pages/dialog_templates.h"

namespace quillaro {

class Engine;
class ForegroundService;
class SettingsStore;
class Storage;

// What every page and dialog works on.
struct PageContext {
  SettingsStore& settings;  // the assignments, the current favourite's name, the stick options
  Storage& storage;         // the files of the settings directory
  Engine& engine;           // the suspend counter and the controller's state for the live pages
  // The following of the window in front, where the program has one.
  ForegroundService* foreground = nullptr;
};

enum class EventKind {
  kInit,            // the window exists (WM_INITDIALOG)
  kSetActive,       // a page becomes the active page of its sheet (PSN_SETACTIVE)
  kKillActive,      // a page stops being active, also when its sheet goes (PSN_KILLACTIVE)
  kClick,           // BN_CLICKED of `id`; radio and check box: `value` 1 when checked after it
  kSelChange,       // LBN_SELCHANGE / CBN_SELCHANGE of `id`: `value` the selected row, -1 none
  kEditChange,      // EN_CHANGE of `id`: `text` the edit box's text
  kFocus,           // EN_SETFOCUS (`value` 1) or EN_KILLFOCUS (`value` 0) of edit box `id`
  kSliderMoved,     // slider `id` moved without the mouse (keyboard): `value` its position
  kSliderReleased,  // NM_RELEASEDCAPTURE: the mouse let go of slider `id` at `value`
  kTimer,           // WM_TIMER of timer `id`
  kKey,             // a keystroke captured for control `id` (CaptureKeys): `vkey`, `lparam`
  kCommand,         // a command sent to the window from outside: `id` (ID_UPDATE_CONTROL)
  kOk,              // IDOK: the OK button (1) or Enter
  kCancel,          // IDCANCEL: the Cancel button (2), Esc or the close box
  kDestroy,         // the window goes (WM_DESTROY)
};

struct Event {
  EventKind kind = EventKind::kInit;
  int id = 0;
  int value = 0;
  std::string text;
  std::int32_t vkey = 0;    // kKey: the virtual-key code
  std::int32_t lparam = 0;  // kKey: the keystroke parameter (repeat count, scan code, flags)

  static Event Of(EventKind kind, int id = 0, int value = 0, std::string text = {},
                  std::int32_t vkey = 0, std::int32_t lparam = 0) {
    Event e;
    e.kind = kind;
    e.id = id;
    e.value = value;
    e.text = std::move(text);
    e.vkey = vkey;
    e.lparam = lparam;
    return e;
  }
  static Event Init() { return Of(EventKind::kInit); }
  static Event SetActive() { return Of(EventKind::kSetActive); }
  static Event KillActive() { return Of(EventKind::kKillActive); }
  static Event Click(int id, bool checked = false) {
    return Of(EventKind::kClick, id, checked ? 1 : 0);
  }
  static Event SelChange(int id, int row) { return Of(EventKind::kSelChange, id, row); }
  static Event EditChange(int id, std::string text) {
    return Of(EventKind::kEditChange, id, 0, std::move(text));
  }
  static Event Focus(int id, bool gained) { return Of(EventKind::kFocus, id, gained ? 1 : 0); }
  static Event SliderMoved(int id, int position) {
    return Of(EventKind::kSliderMoved, id, position);
  }
  static Event SliderReleased(int id, int position) {
    return Of(EventKind::kSliderReleased, id, position);
  }
  static Event Timer(int id) { return Of(EventKind::kTimer, id); }
  static Event Key(int id, std::int32_t vkey, std::int32_t lparam) {
    return Of(EventKind::kKey, id, 0, {}, vkey, lparam);
  }
  static Event Command(int command) { return Of(EventKind::kCommand, command); }
  static Event Ok() { return Of(EventKind::kOk, IDOK); }
  static Event Cancel() { return Of(EventKind::kCancel, IDCANCEL); }
  static Event Destroy() { return Of(EventKind::kDestroy); }
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// How a read-only edit box is drawn: when `editable`, like an editable box (`text` on the
// window background colour); otherwise the toolkit's own look for a read-only box.
struct EditLook {
  bool editable = false;
  Rgb text{};
  friend bool operator==(const EditLook&, const EditLook&) = default;
};

// A slider's range, tick frequency and page size (how far Page Up and Page Down and a click
// beside the thumb move it); the arrow keys move it by one.
struct SliderRange {
  int min = 0;
  int max = 100;
  int tickFrequency = 1;
  int pageSize = 1;
  friend bool operator==(const SliderRange&, const SliderRange&) = default;
};

// What one control is to show after an event: only the fields that are set. A host
// applies them in this order: items, selection, range, position, text, look, checked,
// enabled, visible.
struct ControlChange {
  int id = kNoId;
  // List box or drop-down list: all items, replaced, in the order shown (a sorted list box's
  // items come sorted); no row is selected afterwards unless `selection` says so.
  std::optional<std::vector<std::string>> items;
  std::optional<int> selection;      // the selected row; -1: none
  std::optional<SliderRange> range;  // slider
  std::optional<int> position;       // slider, always within its range
  std::optional<std::string> text;   // the window text (static, button, group box, edit box)
  std::optional<EditLook> look;      // edit box
  std::optional<bool> checked;       // radio button or check box
  std::optional<bool> enabled;
  std::optional<bool> visible;  // shown or hidden (ShowWindow)
};
using Changes = std::vector<ControlChange>;

// Everything one control shows, as the model knows it.
struct ControlView {
  std::string text;
  bool enabled = true;
  bool checked = false;
  bool visible = true;
  std::vector<std::string> items;
  int selection = -1;
  SliderRange range;
  int position = 0;
  EditLook look;
};

enum class MessageIcon { kNone, kError, kQuestion, kWarning, kInformation };
enum class MessageButtons { kOk, kOkCancel, kYesNo };

// A message box. An empty caption stands for the application title, "Quillaro".
struct MessageRequest {
  std::string text;  // line breaks as CR LF
  std::string caption;
  MessageIcon icon = MessageIcon::kNone;
  MessageButtons buttons = MessageButtons::kOk;
  friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

inline constexpr const char* kApplicationTitle = "Quillaro";

class PageModel;
class SheetModel;

// What a model asks of the window that hosts it.
class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Runs `dialog` as a modal dialog owned by the asking window and modal to it alone
  // (built from its template, its events delivered to it) and returns once it has ended:
  // with the result its model passed to EndDialog, or IDCANCEL when the host ended the run
  // itself (the program is ending, or what the dialog works on stopped being current); a
  // dialog that was shown has had its kDestroy however it ended. The host may run its own
  // nested message loop; while it is ending runs, a run asked for is not shown (no kInit)
  // and gives IDCANCEL at once.
  virtual int RunModal(PageModel& dialog) = 0;
  // The same for a modal property sheet with OK and Cancel.
  virtual int RunModalSheet(SheetModel& sheet) = 0;
  // A modal message box owned by the asking window; the answer is IDOK, IDCANCEL, IDYES or
  // IDNO (closing the box, or the host ending it, gives its cancel choice, or its only
  // button).
  virtual int Message(const MessageRequest& request) = 0;
  // A kTimer(id) event every `milliseconds` until KillTimer; setting it again restarts it.
  virtual void SetTimer(int id, int milliseconds) = 0;
  virtual void KillTimer(int id) = 0;
  // The keyboard focus to control `id`, as the dialog manager gives it (an edit box's text
  // is then selected whole).
  virtual void Focus(int id) = 0;
  // Ends the modal dialog or sheet being hosted with `result`: the window goes (kDestroy)
  // and RunModal returns the result. A page's host ignores it.
  virtual void EndDialog(int result) = 0;
  // While on, every key press and release meant for control `id` (an edit box) is taken
  // before the control, its window or any shortcut sees it (Tab, Enter, Esc and Alt
  // combinations included), delivered as kKey with its virtual-key code and keystroke
  // parameter, and discarded. Key releases and auto-repeats are delivered like presses.
  virtual void CaptureKeys(int id, bool on) = 0;
  // Whether a key is down in the user-interface thread's keyboard state.
  virtual bool KeyDown(int vkey) const = 0;
};

// One page or dialog.
class PageModel {
 public:
  explicit PageModel(const DialogTemplate& tmpl);
  virtual ~PageModel();
  PageModel(const PageModel&) = delete;
  PageModel& operator=(const PageModel&) = delete;

  const DialogTemplate& Template() const { return tmpl_; }
  // Handles one event; the answer is the control changes it caused, in order. Requests to
  // the host are made on `host` during the call.
  Changes Handle(const Event& event, DialogHost& host);
  // What control `id` shows (a control the template lacks shows nothing).
  const ControlView& View(int id) const;
  // Whether the window exists: kInit or another event of the window has come, and no
  // kDestroy since.
  bool Initialised() const { return initialised_; }

 protected:
  // One event. The default ends a modal dialog on kOk with IDOK and on kCancel with IDCANCEL
  // and ignores everything else; a model passes on what it does not handle.
  virtual void OnEvent(const Event& event);
  // The host of the event being handled.
  DialogHost& Host() const { return *host_; }

  void SetText(int id, std::string text);
  void Enable(int id, bool enabled);
  void Show(int id, bool visible);
  void Check(int id, bool checked);
  void SetItems(int id, std::vector<std::string> items);
  void Select(int id, int row);  // a row outside the items selects none
  void SetRange(int id, const SliderRange& range);
  void SetPosition(int id, int position);  // limited to the slider's range
  void SetLook(int id, const EditLook& look);

 private:
  void Record(const Event& event);
  ControlChange& Pending(int id);
  ControlView& Mutable(int id);

  const DialogTemplate& tmpl_;
  std::map<int, ControlView> views_;
  Changes pending_;
  DialogHost* host_ = nullptr;
  bool initialised_ = false;
};

enum class SheetButtons { kNone, kOkCancel };

// A property sheet: its pages and what it does when it opens and ends. The host runs the
// sheet's page machinery (tabs, kInit before a page's first kSetActive, kKillActive to the
// page left) and sends kKillActive to the active page before the sheet goes, however it
// goes.
class SheetModel {
 public:
  virtual ~SheetModel() = default;
  virtual std::string Title() const = 0;
  virtual SheetButtons Buttons() const = 0;
  virtual int PageCount() const = 0;
  virtual PageModel& Page(int index) = 0;
  // The page to open on, asked once when the sheet is first shown; an index that names no
  // page leaves the first page.
  virtual int StartPage() = 0;
  // The sheet ends with `result` (IDOK, IDCANCEL; a modeless sheet's close: IDCANCEL) while
  // showing page `activePage`.
  virtual void Ended(int activePage, int result) = 0;
};

}  // namespace quillaro
