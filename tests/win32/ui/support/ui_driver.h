// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Driving the settings windows as a user would, from inside the test program: messages to
// their controls, steps run from the modal loops the windows start, finding windows and
// message boxes, reading controls back, checking a window against its template, and
// screenshots.
#pragma once

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/page_model.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace quillaro::test {

// Handles the messages queued now (and the sheet's keyboard messages, when one is given).
void Pump();
// Handles messages until `done` or `timeoutMs` passed; returns done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

std::string TextOf(HWND window);
// The visible dialog or message box of this thread with this caption; null when none.
HWND FindDialog(const std::string& caption);
// Every visible top-level window of this thread.
std::vector<HWND> ThreadWindows();

// Steps run one after the other from a timer of the thread, also inside the nested loops
// of modal runs: each waits until `ready` gives a window, then acts on it. An action must
// not wait for a modal run of its own (post the click that starts one). A step that waits
// longer than its timeout fails the script and ends every modal run, so that a test never
// hangs.
class Script {
 public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  void Add(std::function<HWND()> ready, std::function<void(HWND)> act, int timeoutMs = 5000);
  // Waits for the dialog or message box titled `caption`.
  void OnDialog(const std::string& caption, std::function<void(HWND)> act);
  bool Done() const { return steps_.empty(); }
  bool Failed() const { return failed_; }
  std::string Failure() const { return failure_; }

 private:
  struct Step {
    std::function<HWND()> ready;
    std::function<void(HWND)> act;
    int timeoutMs;
    DWORD since = 0;
  };
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void OnTick();

  std::vector<Step> steps_;
  UINT_PTR timer_ = 0;
  bool failed_ = false;
  std::string failure_;
};

// A click as the button's own (BM_CLICK), posted: it happens once the loop gets to it.
void PostClick(HWND dialog, int id);
void Click(HWND dialog, int id);
// A mouse click at a point of a control's client area, as the control receives it.
void MouseClick(HWND control, int x, int y);
// A click on row `row` of a list box (the list box itself selects it and notifies).
void ClickListRow(HWND list, int row);
// The item `row` of a drop-down list chosen, with the notification the list sends for it.
void ChooseComboItem(HWND dialog, int id, int row);
// A key pressed and released on a control (WM_KEYDOWN, WM_KEYUP), as the control receives it.
void PressKey(HWND control, UINT vkey);
// The answer `id` (IDOK, IDCANCEL, ...) to a message box, posted.
void Answer(HWND box, int id);
// A property sheet's page shown now, and its index.
HWND CurrentPage(HWND sheet);
int CurrentPageIndex(HWND sheet);
// The text typed into an edit box, replacing its text (EN_CHANGE follows).
void TypeText(HWND dialog, int id, const std::string& text);

// The text of the tooltip a control shows; empty when it has none.
std::string TooltipOf(HWND control);

struct MessageBoxSeen {
  std::string caption;
  std::string text;
  HICON icon = nullptr;
  std::vector<std::string> buttons;  // the texts of its buttons, in order of their ids
};
MessageBoxSeen ReadMessageBox(HWND box);

// Checks a window against its template: every control in the template's order with its
// class, its identifier and its rectangle in dialog units (a drop-down list's closed
// height and an icon's size are the platform's), and the fixed texts.
void ExpectMatchesTemplate(HWND window, const DialogTemplate& tmpl);
// Checks that every control of `window` with an identifier shows what the model says it
// shows: text, enabled, checked, items, selection, slider range and position.
void ExpectShowsModel(HWND window, const PageModel& model);
// A control's rectangle, relative to its dialog's client area, and a rectangle in dialog
// units in the dialog's pixels.
RECT RectInDialog(HWND dialog, HWND control);
RECT DialogUnitsToPixels(HWND dialog, int x, int y, int cx, int cy);

// The screen's image of a top-level window as <QUILLARO_SCREENSHOT_DIR>/<name>.png; false
// when no folder is set or the image could not be written.
bool Screenshot(HWND window, const std::string& name);

}  // namespace quillaro::test
