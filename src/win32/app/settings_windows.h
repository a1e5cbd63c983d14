// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the main frame asks of the settings windows (the main settings sheet and the
// dialogs it opens). The frame owns the main window and the tray and carries out the
// program's shell; the settings windows own everything the user edits. Their modal runs
// are on the thread's one stack (win32/ui/modal_runs.h).
//
// All calls run on the user-interface thread.
#pragma once

#include <windows.h>

namespace quillaro {

class SettingsWindows {
 public:
  virtual ~SettingsWindows() = default;

  // ID_SHOWSETTINGDIALOG: opens the settings sheet, or brings the open one to the front.
  virtual void OpenOrRaise() = 0;
  virtual bool IsOpen() const = 0;
  // Closes the open sheet as its close box would: the sheet stores what it stores when the
  // user closes it (the page it shows). Nothing when none is open. Never called while a
  // modal run of the sheet is still on the stack.
  virtual void Close() = 0;
  // The open sheet stores the page it shows, as its closing would; nothing when none is
  // open. The sheet may close with it: only asked for when the program ends.
  virtual void StoreActivePage() = 0;
  // Whether a modal run asked for by `owner` (a window of the settings windows) belongs to
  // the sheet's button page.
  virtual bool AskedByButtonPage(HWND owner) const = 0;
  // ID_UPDATE_CONTROL: the button page shows the assignments in memory again (another
  // favourite was chosen from the tray menu).
  virtual void RefreshButtonPage() = 0;
  // Keyboard navigation of the modeless sheet: true when `message` was for the sheet and
  // has been handled (IsDialogMessage); the message loop then dispatches it no further.
  virtual bool TranslateDialogMessage(MSG& message) = 0;
};

}  // namespace quillaro
