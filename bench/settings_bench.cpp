// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Saving and loading one favourite (32 sections, 320 keys) and the stick options, both
// through the files (one atomic write each) and in memory only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "settings/profile.h"
#include "settings/storage.h"

namespace {

namespace fs = std::filesystem;
using quillaro::CPadButton;
using quillaro::kPadButtonCount;
using quillaro::PadButtonArray;
using quillaro::ProfileFile;
using quillaro::SettingsStore;
using quillaro::Storage;

// Times saving and loading of a favourite and of the stick options, through files and in memory.
// Each benchmark builds its own temporary folder, whose constructor fills the settings and saves
// them once, so the loading runs find files to read. The flag given to the serialize calls picks
// the direction: true saves, false loads. Setup and removal of the folder stay outside the timed
// loops.
class TempSettings {
 public:
  TempSettings()
      : dir_(fs::temp_directory_path() /
             ("quillaro-settings-bench-" + std::to_string(std::random_device{}()))),
        storage_(settings_, dir_) {
    PadButtonArray buttons{};
    for (int i = 0; i < kPadButtonCount; ++i) {
      CPadButton& b = buttons[static_cast<std::size_t>(i)];
      b.m_eButtonType = quillaro::BUTTON_KEYBOARD;
      b.m_nKeyboardVKey = 0x41 + i;
      // Laid out like a Windows key message: scan code from bit 16, repeat count 1 in the low
      // bits. Button 0 gets 0x1E0001.
      b.m_nKeyboardLParam = (0x1E + i) << 16 | 1;
      // Speeds run from 1 to 10 and start over: button 9 gets 10, button 10 gets 1.
      b.SetRFSpeed(i % 10 + 1);
    }
    settings_.SetPadButtons(buttons);
    storage_.SetCurrentFavourite("ベンチ");
    storage_.SerializeFavourite(true);
    storage_.SerializeStickOption(true);
  }
  ~TempSettings() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Storage& storage() { return storage_; }
  SettingsStore& settings() { return settings_; }

 private:
  // Members are built in this order, so the folder path and the settings exist before storage_ is
  // constructed from them.
  fs::path dir_;
  SettingsStore settings_;
  Storage storage_;
};

void BM_SaveFavouriteFile(benchmark::State& state) {
  TempSettings t;
  for (auto _ : state) benchmark::DoNotOptimize(t.storage().SerializeFavourite(true));
}
BENCHMARK(BM_SaveFavouriteFile);

void BM_LoadFavouriteFile(benchmark::State& state) {
  TempSettings t;
  for (auto _ : state) benchmark::DoNotOptimize(t.storage().SerializeFavourite(false));
}
BENCHMARK(BM_LoadFavouriteFile);

void BM_SaveStickOptionFile(benchmark::State& state) {
  TempSettings t;
  for (auto _ : state) t.storage().SerializeStickOption(true);
}
BENCHMARK(BM_SaveStickOptionFile);

void BM_LoadStickOptionFile(benchmark::State& state) {
  TempSettings t;
  for (auto _ : state) t.storage().SerializeStickOption(false);
}
BENCHMARK(BM_LoadStickOptionFile);

// The same work without the disk: writing 320 keys into an empty profile, then parsing the
// text and reading them back.
void BM_FavouriteInMemory(benchmark::State& state) {
  TempSettings t;
  // A separate array, so reading the keys back changes this one and not the store.
  PadButtonArray buttons = t.settings().PadButtons();
  for (auto _ : state) {
    // Made anew in each iteration, so every save starts from an empty profile rather than
    // replacing keys of the last one.
    ProfileFile out;
    for (int i = 0; i < kPadButtonCount; ++i)
      buttons[static_cast<std::size_t>(i)].Serialize(true, i, out);
    ProfileFile in = ProfileFile::Parse(out.Text());
    for (int i = 0; i < kPadButtonCount; ++i)
      buttons[static_cast<std::size_t>(i)].Serialize(false, i, in);
    benchmark::DoNotOptimize(buttons);
  }
}
BENCHMARK(BM_FavouriteInMemory);

}  // namespace

BENCHMARK_MAIN();
