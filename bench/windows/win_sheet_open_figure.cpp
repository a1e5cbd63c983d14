// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// How long the settings sheet takes to open with many favourites on Windows: the button
// page's list is listed, sorted once and filled into the list box, and the current
// favourite found and selected, all before OpenOrRaise returns. Three openings, each timed
// on its own, and the model alone for comparison.
//   QUILLARO_FAVOURITES      number of favourite files to make (default 100000)
//   QUILLARO_FAVOURITES_DIR  a settings folder whose ButtonSetting folder holds them
//                            already: Wine makes each file in a large folder slower than
//                            the last, so make many outside it (bench/windows/make_favourites.sh)
//   tests/support/with-xvfb.sh -- build/windows/wine-desktop-run.sh --alone
//     build/windows/bench/windows/win_sheet_open_figure.exe   (one line)
// Under Wine, on the host's processor and file system.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../figures.h"
#include "../null_devices.h"
#include "engine/clock.h"
#include "engine/controller_source.h"
#include "engine/engine.h"
#include "engine/output_sink.h"
#include "pages/button_page_model.h"
#include "pages/list_order.h"
#include "settings/favourites.h"
#include "settings/path_text.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "win32/ui/settings_sheet.h"

namespace quillaro {
namespace {

using figures::NoController;
using figures::NoOutput;

namespace fs = std::filesystem;

class NullHost final : public DialogHost {
 public:
  int RunModal(PageModel&) override { return IDCANCEL; }
  int RunModalSheet(SheetModel&) override { return IDCANCEL; }
  int Message(const MessageRequest&) override { return IDOK; }
  void SetTimer(int, int) override {}
  void KillTimer(int) override {}
  void Focus(int) override {}
  void EndDialog(int) override {}
  void CaptureKeys(int, bool) override {}
  bool KeyDown(int) const override { return false; }
};

double Milliseconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LONGLONG Now() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

int Run() {
  const wchar_t* given = _wgetenv(L"QUILLARO_FAVOURITES_DIR");
  const bool made = given == nullptr || *given == L'\0';
  const fs::path dir =
      made ? fs::temp_directory_path() /
                 Utf8ToPath("quillaro-sheet-figure-" + std::to_string(::GetCurrentProcessId()))
           : fs::path(given);
  if (made) {
    const int count = figures::CountFromEnv("QUILLARO_FAVOURITES", 100000);
    fs::create_directories(dir / "ButtonSetting");
    // Named in random order, so the listing has to sort them.
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
      const std::string name = "お気に入り" + std::to_string(random()) + "_" + std::to_string(i);
      std::ofstream(dir / "ButtonSetting" / Utf8ToPath(name + ".ini")) << "[PadButton0]\n";
    }
  }
  SettingsStore settings;
  Storage storage(settings, dir);
  NoController controller;
  NoOutput sink;
  ManualClock clock;
  Engine engine(settings, controller, sink, clock, nullptr);
  PageContext context{settings, storage, engine};
  // The current one in the middle of the list.
  const std::vector<std::string> listing = SortForListBox(Favourites(storage).Listing());
  if (listing.empty()) return 1;
  const int count = static_cast<int>(listing.size());
  const std::string current = listing[listing.size() / 2];
  storage.SetCurrentFavourite(current);
  storage.SaveLastActivePage(0);

  std::vector<double> model;
  for (int run = 0; run < 3; ++run) {
    NullHost host;
    const LONGLONG start = Now();
    ButtonPageModel page(context);
    page.Handle(Event::SetActive(), host);
    model.push_back(Milliseconds(Now() - start));
  }
  std::vector<double> sheet;
  int status = 0;
  for (int run = 0; run < 3; ++run) {
    SettingsSheet window(context);
    const LONGLONG start = Now();
    window.OpenOrRaise();
    sheet.push_back(Milliseconds(Now() - start));
    HWND page = reinterpret_cast<HWND>(
        ::SendMessageW(static_cast<HWND>(window.Window()), PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND list = ::GetDlgItem(page, ButtonPageIds::IDC_FAVOURITES);
    const LRESULT rows = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    std::wstring text(512, L'\0');
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(selected),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::wcslen(text.c_str()));
    if (rows != count || PathToUtf8(fs::path(text)) != current) status = 1;
    Pump();
    window.Close();
    Pump();
  }
  std::sort(model.begin(), model.end());
  std::sort(sheet.begin(), sheet.end());
  std::printf("favourites: %d\n", count);
  std::printf("button page model filled: median %.0f ms (%.0f..%.0f)\n", model[1], model[0],
              model[2]);
  std::printf(
      "sheet open with the list filled and the current one selected: median %.0f ms "
      "(%.0f..%.0f)\n",
      sheet[1], sheet[0], sheet[2]);
  if (status != 0)
    std::printf("the list did not show every favourite with the current one selected\n");
  if (made) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return status;
}

}  // namespace
}  // namespace quillaro

int main() {
  return quillaro::Run();
}
