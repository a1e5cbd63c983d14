// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// How long the settings window takes to open with many favourites: the button page's
// list is listed, sorted once and filled, and the current favourite found and selected.
//   QUILLARO_FAVOURITES  number of favourite files (default 100000)
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "../figures.h"
#include "../null_devices.h"
#include "engine/clock.h"
#include "engine/controller_source.h"
#include "engine/engine.h"
#include "engine/output_sink.h"
#include "pages/button_page_model.h"
#include "settings/favourites.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "ui/propsheet_main.h"

namespace quillaro {
namespace {

using figures::NoController;
using figures::NoOutput;

namespace fs = std::filesystem;

// A settings folder with `count` favourite files, named in random order so the listing
// has to sort them; the current one in the middle of the list.
struct Folder {
  explicit Folder(int count)
      : dir(fs::temp_directory_path() /
            fs::path("quillaro-sheet-bench-").concat(std::to_string(std::random_device{}()))),
        storage(settings, dir),
        engine(settings, controller, sink, clock, nullptr),
        context{settings, storage, engine} {
    fs::create_directories(dir / "ButtonSetting");
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
      std::string name("お気に入り");
      name.append(std::to_string(random())).append("_").append(std::to_string(i));
      std::ofstream(dir / "ButtonSetting" / name.append(".ini")) << "[PadButton0]\n";
      name.resize(name.size() - 4);
      if (i == count / 2) current = name;
    }
    storage.SetCurrentFavourite(current);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  fs::path dir;
  std::string current;
  SettingsStore settings;
  Storage storage;
  NoController controller;
  NoOutput sink;
  ManualClock clock;
  Engine engine;
  PageContext context;
};

Folder& SharedFolder() {
  static Folder folder(figures::CountFromEnv("QUILLARO_FAVOURITES", 100000));
  return folder;
}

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

// The model alone: list the folder, sort once, find the current favourite.
void BM_ButtonPageModelFill(benchmark::State& state) {
  Folder& folder = SharedFolder();
  NullHost host;
  for (auto _ : state) {
    ButtonPageModel model(folder.context);
    benchmark::DoNotOptimize(model.Handle(Event::SetActive(), host));
  }
  state.counters["favourites"] = static_cast<double>(Favourites(folder.storage).Listing().size());
}
BENCHMARK(BM_ButtonPageModelFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// The settings window from construction until it is shown with the button page filled.
void BM_SettingsWindowOpens(benchmark::State& state) {
  Folder& folder = SharedFolder();
  for (auto _ : state) {
    CPropsheetMain sheet(folder.context, 0);
    sheet.show();
    QApplication::processEvents();
    state.PauseTiming();
    const QListWidget* list =
        sheet.ButtonPage()->ControlAs<QListWidget>(ButtonPageIds::IDC_FAVOURITES);
    if (list->currentItem() == nullptr ||
        list->currentItem()->text().toStdString() != folder.current) {
      state.SkipWithError("the current favourite is not selected");
    }
    sheet.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SettingsWindowOpens)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quillaro

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
