// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's shell without a toolkit: sequences of events and what the shell asks of
// its host for each, in order. The modal runs are the real stack, with runs that return as
// a toolkit's do: once their Cancel has been asked and the event loop runs again.
#include "shell/program_shell.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/shutdown/exit_status.h"
#include "pages/commands.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

// Who asks for a run: the owners a host would pass.
const char kButtonPage = 0;
const char kStickPage = 0;
const char kSheetItself = 0;

class Harness final : public ShellHost {
 public:
  Harness()
      : dir_(fs::temp_directory_path() /
             ("quillaro-shell-test-" + std::to_string(std::random_device{}()))),
        storage_(settings_, dir_) {
    fs::create_directories(dir_ / "ButtonSetting");
    for (const char* name : {"One", "Two"})
      std::ofstream(dir_ / "ButtonSetting" / (std::string(name) + ".ini"));
    std::ofstream(dir_ / "Quillaro.ini") << "[ButtonSetting]\nm_strLastFavourite=One\n";
    storage_.SetNotices(&notices_);
    storage_.LoadAtStartUp();
    shell_ = std::make_unique<ProgramShell>(*this, storage_, runs_);
    shell_->SetChoiceListener([this](const std::string& name, ChoiceOrigin origin) {
      Log("chosen " + name + (origin == ChoiceOrigin::kRule ? " by rule" : ""));
    });
  }
  ~Harness() override {
    shell_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One event, as a line: see the table below.
  void Do(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    std::string arg;
    in >> verb;
    std::getline(in >> std::ws, arg);
    if (verb == "start") {
      shell_->Start();
    } else if (verb == "loop") {
      Loop();
    } else if (verb == "open") {  // "open NAME by button|stick|sheet"
      const std::string name = arg.substr(0, arg.find(' '));
      const std::string by = arg.substr(arg.rfind(' ') + 1);
      Open(name, by == "button" ? &kButtonPage : by == "stick" ? &kStickPage : &kSheetItself);
    } else if (verb == "return") {  // the user closes run NAME
      Return(arg);
    } else if (verb == "tray") {
      shell_->TrayCommand(Command(arg));
    } else if (verb == "instance") {
      shell_->Instance(arg == "quit" ? InstanceRequest::kQuit : InstanceRequest::kShowSettings);
    } else if (verb == "rule") {
      shell_->ChooseFavourite(arg, ChoiceOrigin::kRule);
    } else if (verb == "icon") {
      shell_->EngineIconChanged(arg == "connected");
    } else if (verb == "fatal") {
      shell_->EngineFatalError(FatalError::kControllerInit);
    } else if (verb == "signal") {  // a stop signal, the application's quit, WM_CLOSE
      shell_->Exit(kExitOk);
    } else if (verb == "saving") {
      shell_->SessionSaving();
    } else if (verb == "session-ended") {
      shell_->SessionEnded();
    } else if (verb == "host-gone") {
      shell_->EndNow();
    } else if (verb == "display-lost") {
      shell_->DisplayLost();
    } else if (verb == "sheet-closed") {  // the user's close box
      sheetOpen_ = false;
      shell_->SettingsClosed();
    } else if (verb == "save-fails") {
      fs::permissions(dir_ / "Quillaro.ini", fs::perms::owner_read);
      storage_.SaveLastActivePage(2);
      fs::permissions(dir_ / "Quillaro.ini", fs::perms::owner_all);
    } else {
      ADD_FAILURE() << "no such event: " << line;
    }
  }

  std::vector<std::string> log;
  bool trayAvailable = true;
  bool engineStarts = true;
  // Events that happen while the fatal error's box runs its loop.
  std::vector<std::string> whileFatalBox;

 private:
  static int Command(const std::string& name) {
    if (name == "settings") return ID_SHOWSETTINGDIALOG;
    if (name == "exit") return ID_APP_EXIT;
    return ID_CHOOSE_BUTTONSETTING_1 + std::stoi(name);  // a listing position
  }

  void Log(std::string entry) { log.push_back(std::move(entry)); }

  void Loop() {
    while (!queue_.empty()) {
      ModalRunStack::Task task = std::move(queue_.front());
      queue_.pop_front();
      task();
    }
  }

  void Open(const std::string& name, const void* owner) {
    const std::optional<ModalRunStack::RunId> run = runs_.Begin(owner);
    if (!run) {
      Log(name + " refused");
      return;
    }
    Log(name + " opens");
    open_[name] = *run;
    // A toolkit's run returns once its loop runs again.
    runs_.SetCancel(*run, [this, name] {
      Log("cancel " + name);
      queue_.push_back([this, name] { Return(name); });
    });
  }

  void Return(const std::string& name) {
    const auto it = open_.find(name);
    if (it == open_.end()) return;
    const ModalRunStack::RunId run = it->second;
    open_.erase(it);
    Log(name + " returns");
    runs_.Returned(run);
  }

  // ShellHost.
  bool TrayAvailable() const override { return trayAvailable; }
  bool ControllerConnected() const override { return false; }
  bool SettingsOpen() const override { return sheetOpen_; }
  bool AskedByButtonPage(const void* owner) const override { return owner == &kButtonPage; }
  bool StartEngine() override {
    Log(engineStarts ? "start engine" : "start engine fails");
    return engineStarts;
  }
  void StopEngine() override { Log("stop engine"); }
  void ShowTrayIcon(TrayIconState state) override {
    Log(state == TrayIconState::kAbsent      ? "icon removed"
        : state == TrayIconState::kConnected ? "icon connected"
                                             : "icon disconnected");
  }
  void ShowSettings() override {
    Log(sheetOpen_ ? "raise settings" : "open settings");
    sheetOpen_ = true;
  }
  void CloseSettings() override {
    if (sheetOpen_) Log("close settings");
    sheetOpen_ = false;
  }
  void StoreSettingsPage() override {
    if (sheetOpen_) Log("store page");
  }
  void RefreshButtonPage() override { Log("refresh button page"); }
  void ShowFatalError(FatalError) override {
    Log("fatal box");
    Open("box", nullptr);
    for (const std::string& event : whileFatalBox) Do(event);
    Loop();                                      // the box's own loop
    if (open_.count("box") != 0) Return("box");  // confirmed
  }
  void ShowNoTrayNotice() override { Log("no-tray notice"); }
  void ShowSaveNotice(const SaveNotice&) override { Log("save notice"); }
  void PrintLine(std::string_view line) override {
    Log("line: " + std::string(line.substr(0, 30)));
  }
  void WriteVersionMarker() override { Log("marker"); }
  void QuitLoop(int status) override { Log("quit " + std::to_string(status)); }

  fs::path dir_;
  std::ostringstream notices_;
  SettingsStore settings_;
  Storage storage_;
  std::deque<ModalRunStack::Task> queue_;
  ModalRunStack runs_{[this](ModalRunStack::Task task) { queue_.push_back(std::move(task)); }};
  std::unique_ptr<ProgramShell> shell_;
  std::map<std::string, ModalRunStack::RunId> open_;
  bool sheetOpen_ = false;
};

using Log = std::vector<std::string>;

// What every ordinary start asks for.
const Log kStarted = {"start engine", "icon disconnected"};
// The shutdown's steps with the sheet open, once no run is left.
const Log kEndWithSheet = {"close settings", "marker", "quit 0"};

Log Join(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct Case {
  const char* name;
  std::vector<std::string> events;  // after "start"
  Log expected;                     // after the start's requests
};

// Each row starts the program, then runs its events; `loop` lets the event loop run.
const Case kCases[] = {
    {"tray commands: settings opens then raises; exit ends",
     {"tray settings", "instance show", "tray exit", "loop"},
     {"open settings", "raise settings", "stop engine", "icon removed", "close settings", "marker",
      "quit 0"}},
    {"the icon follows the engine until it is removed",
     {"icon connected", "icon disconnected", "signal", "icon connected", "loop"},
     {"icon connected", "icon disconnected", "stop engine", "icon removed", "marker", "quit 0"}},
    {"a later start's quit takes the shutdown path once",
     {"instance quit", "instance quit", "signal", "tray settings", "loop"},
     {"stop engine", "icon removed", "marker", "quit 0"}},
    // The sheet closes only once the runs inside it have returned, innermost first, each
    // after the one inside it.
    {"exit with two runs open ends them innermost first",
     {"tray settings", "open perbutton by button", "open detect by button", "tray exit", "loop"},
     {"open settings", "perbutton opens", "detect opens", "stop engine", "icon removed",
      "cancel detect", "detect returns", "cancel perbutton", "perbutton returns", "close settings",
      "marker", "quit 0"}},
    {"no run begins while the runs are being ended",
     {"tray settings", "open detect by button", "signal", "open late by sheet", "loop",
      "open later by sheet"},
     {"open settings", "detect opens", "stop engine", "icon removed", "late refused",
      "cancel detect", "detect returns", "close settings", "marker", "quit 0", "later opens"}},
    // A favourite chosen at each depth: only the button page's runs end, from the first of
    // them; the choice follows once they have returned.
    {"favourite with the sheet closed", {"tray 1"}, {"chosen Two"}},
    {"favourite with the sheet open and no run",
     {"tray settings", "tray 1"},
     {"open settings", "refresh button page", "chosen Two"}},
    {"favourite with a button page dialog open",
     {"tray settings", "open detect by button", "tray 1", "loop"},
     {"open settings", "detect opens", "cancel detect", "detect returns", "refresh button page",
      "chosen Two"}},
    {"favourite with a sheet and its dialog from the button page",
     {"tray settings", "open perbutton by button", "open detect by button", "tray 1", "loop"},
     {"open settings", "perbutton opens", "detect opens", "cancel detect", "detect returns",
      "cancel perbutton", "perbutton returns", "refresh button page", "chosen Two"}},
    {"favourite with a stick dialog open: it stays",
     {"tray settings", "open speed by stick", "tray 1", "loop", "return speed"},
     {"open settings", "speed opens", "refresh button page", "chosen Two", "speed returns"}},
    {"favourite with a stick dialog's detection open: both stay",
     {"tray settings", "open speed by stick", "open detect by stick", "tray 1", "loop"},
     {"open settings", "speed opens", "detect opens", "refresh button page", "chosen Two"}},
    {"favourite with the sheet's own box over a button page dialog: from the dialog",
     {"tray settings", "open confirm by sheet", "open detect by button", "tray 1", "loop"},
     {"open settings", "confirm opens", "detect opens", "cancel detect", "detect returns",
      "refresh button page", "chosen Two"}},
    {"favourite chosen while its dialog returns by itself",
     {"tray settings", "open detect by button", "tray 1", "return detect", "loop"},
     {"open settings", "detect opens", "detect returns", "refresh button page", "chosen Two"}},
    {"favourite left waiting when the program ends is not chosen",
     {"tray settings", "open detect by button", "tray 1", "tray exit", "loop"},
     {"open settings", "detect opens", "stop engine", "icon removed", "cancel detect",
      "detect returns", "close settings", "marker", "quit 0"}},
    {"a position or name the listing does not have changes nothing",
     {"tray 2", "tray 9", "rule Three", "rule one"},
     {}},
    {"a rule's choice goes the same way as the tray's",
     {"tray settings", "open detect by button", "rule Two", "loop"},
     {"open settings", "detect opens", "cancel detect", "detect returns", "refresh button page",
      "chosen Two by rule"}},
    {"nothing is chosen once the program ends",
     {"signal", "tray 1", "rule Two", "loop"},
     {"stop engine", "icon removed", "marker", "quit 0"}},
    // A fatal error: the line, the box, then the shutdown with status 1.
    {"fatal error",
     {"tray settings", "fatal", "fatal", "loop"},
     {"open settings", "line: quillaro: a controller was fou", "fatal box", "box opens",
      "box returns", "stop engine", "icon removed", "close settings", "marker", "quit 1"}},
    {"fatal error over a button page dialog",
     {"tray settings", "open detect by button", "fatal", "loop"},
     {"open settings", "detect opens", "line: quillaro: a controller was fou", "fatal box",
      "box opens", "box returns", "stop engine", "icon removed", "cancel detect", "detect returns",
      "close settings", "marker", "quit 1"}},
    {"session saving keeps the program running",
     {"tray settings", "saving", "tray 1"},
     {"open settings", "store page", "marker", "refresh button page", "chosen Two"}},
    {"session end with a dialog open: what must not be lost, at once",
     {"tray settings", "open detect by button", "session-ended", "loop"},
     {"open settings", "detect opens", "stop engine", "icon removed", "store page", "marker",
      "cancel detect", "detect returns", "close settings", "marker", "quit 0"}},
    {"session end without a run ends at once",
     {"tray settings", "session-ended"},
     {"open settings", "stop engine", "icon removed", "close settings", "marker", "quit 0"}},
    {"the host going with a dialog open takes what would wait at once",
     {"tray settings", "open detect by button", "host-gone", "loop", "signal"},
     {"open settings", "detect opens", "stop engine", "icon removed", "close settings", "marker",
      "cancel detect", "detect returns"}},
    {"display lost: no window steps, no quit, once",
     {"tray settings", "open detect by button", "display-lost", "loop", "display-lost", "signal"},
     {"open settings", "detect opens", "stop engine", "store page", "marker"}},
    {"display lost while the shutdown waits for its runs",
     {"tray settings", "open detect by button", "signal", "display-lost", "loop"},
     {"open settings", "detect opens", "stop engine", "icon removed", "store page", "marker",
      "cancel detect", "detect returns"}},
    {"a failed save is told from the icon until the program ends",
     {"save-fails", "signal", "save-fails", "loop"},
     {"save notice", "stop engine", "icon removed", "marker", "quit 0"}},
};

TEST(ProgramShellTest, EventSequences) {
  for (const Case& c : kCases) {
    Harness h;
    h.Do("start");
    for (const std::string& event : c.events) h.Do(event);
    EXPECT_EQ(h.log, Join({kStarted, c.expected})) << c.name;
  }
}

// The start-up decisions that change the start itself.
TEST(ProgramShellTest, StartUp) {
  {
    // The engine cannot start: nothing is added, its fatal error (queued) ends the program.
    Harness h;
    h.engineStarts = false;
    h.Do("start");
    h.Do("icon connected");
    h.Do("fatal");
    h.Do("loop");
    EXPECT_EQ(h.log, Log({"start engine fails", "line: quillaro: a controller was fou", "fatal box",
                          "box opens", "box returns", "stop engine", "marker", "quit 1"}));
  }
  {
    // No notification area: the sheet opens at once, and its first close says how to reach
    // the program again, once.
    Harness h;
    h.trayAvailable = false;
    h.Do("start");
    h.Do("start");
    h.Do("sheet-closed");
    h.Do("tray settings");
    h.Do("sheet-closed");
    EXPECT_EQ(h.log,
              Log({"start engine", "icon disconnected", "line: quillaro: no notification area",
                   "open settings", "no-tray notice", "open settings"}));
  }
}

// A stop while the fatal error's box runs its own loop ends the box as a run, and the
// program with the error's status.
TEST(ProgramShellTest, StopWhileTheFatalBoxIsShown) {
  Harness h;
  h.whileFatalBox = {"signal"};
  h.Do("start");
  h.Do("fatal");
  h.Do("loop");
  EXPECT_EQ(h.log,
            Join({kStarted,
                  {"line: quillaro: a controller was fou", "fatal box", "box opens", "stop engine",
                   "icon removed", "cancel box", "box returns", "marker", "quit 1"}}));
}

}  // namespace
}  // namespace quillaro
