// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "support/pages_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "pages/text.h"
#include "settings/profile.h"

namespace quillaro::test {
namespace {

// Ticks must carry the id that was given to SetTimerId, so the constructor and Tick share this
// constant.
constexpr std::uint32_t kTimerId = 1;

}  // namespace

int FakeHost::RunModal(PageModel& dialog) {
  log.push_back(Concat({"modal ", std::to_string(dialog.Template().resourceId)}));
  return onModal ? onModal(dialog) : IDCANCEL;
}

int FakeHost::RunModalSheet(SheetModel& sheet) {
  log.emplace_back("sheet");
  return onSheet ? onSheet(sheet) : IDCANCEL;
}

int FakeHost::Message(const MessageRequest& request) {
  log.push_back(Concat({"message ", request.caption}));
  messages.push_back(request);
  if (answers.empty()) return IDOK;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

void FakeHost::SetTimer(int id, int milliseconds) {
  log.push_back(Concat({"timer ", std::to_string(id), " ", std::to_string(milliseconds)}));
  timers[id] = milliseconds;
}

void FakeHost::KillTimer(int id) {
  log.push_back(Concat({"kill ", std::to_string(id)}));
  timers.erase(id);
}

void FakeHost::Focus(int id) {
  log.push_back(Concat({"focus ", std::to_string(id)}));
}

// Only records the result. The model's handler runs on to its end, and DialogRun::Send looks at
// `ended` afterwards. A result of 0 would read as not ended.
void FakeHost::EndDialog(int result) {
  log.push_back(Concat({"end ", std::to_string(result)}));
  ended = result;
}

void FakeHost::CaptureKeys(int id, bool on) {
  log.push_back(Concat({"capture ", std::to_string(id), on ? " on" : " off"}));
}

std::vector<std::string> FakeHost::Take() {
  std::vector<std::string> out;
  out.swap(log);
  return out;
}

DialogRun::DialogRun(PageModel& m) : model(m) {
  Send(Event::Init());
}

DialogRun::~DialogRun() {
  if (!destroyed_) model.Handle(Event::Destroy(), host);
}

// Events after the end are dropped, so a script may send its closing event even when an earlier
// one has already ended the dialog; the first result then stands.
void DialogRun::Send(const Event& event) {
  if (destroyed_) return;
  model.Handle(event, host);
  if (Ended()) {
    // Set before Destroy is delivered, so that the destructor does not send a second one.
    destroyed_ = true;
    model.Handle(Event::Destroy(), host);
  }
}

PagesFixture::PagesFixture()
    : dir(std::filesystem::temp_directory_path() /
          std::filesystem::path("quillaro-pages-test-")
              .concat(std::to_string(std::random_device{}()))),
      storage(settings, dir),
      engine(settings, controller, sink, clock, nullptr),
      context{settings, storage, engine} {
  engine.SetScreenSize(1280, 960);
  engine.SetTimerId(kTimerId);
  Tick();  // opens the controller
}

PagesFixture::~PagesFixture() {
  engine.Stop();
  // With an error code remove_all does not throw, which in a destructor would end the whole test
  // program.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void PagesFixture::Tick() {
  clock.Advance(20);
  engine.Tick(kTimerId);
}

void PagesFixture::SetControllerState(const DIJOYSTATE2& state) {
  controller.state = state;
  Tick();
}

DIJOYSTATE2 PagesFixture::Pressed(std::initializer_list<int> buttons) {
  DIJOYSTATE2 state{};
  for (int b : buttons) state.rgbButtons[static_cast<std::size_t>(b)] = 0x80;
  return state;
}

void PagesFixture::Unplug() {
  controller.attached = false;
  Tick();
}

// The capabilities change while the controller is detached. Of the two ticks after it is attached,
// the first opens it and the second reads `state`, since an opening tick reads nothing.
void PagesFixture::Plug(const ControllerCaps& caps, const DIJOYSTATE2& state) {
  Unplug();
  controller.caps = caps;
  controller.state = state;
  controller.attached = true;
  Tick();
  Tick();
}

// Storage writes what the settings hold, so the wanted name and buttons are put there for the
// write and the previous ones are put back afterwards.
void PagesFixture::WriteFavourite(const std::string& name, int key) {
  const std::string current = settings.Favourite();
  const PadButtonArray buttons = settings.PadButtons();
  PadButtonArray written{};
  if (key != 0) {
    written[0].m_eButtonType = BUTTON_KEYBOARD;
    written[0].m_nKeyboardVKey = key;
  }
  settings.SetPadButtons(written);
  settings.SetFavourite(name);
  storage.SerializeFavourite(true);
  settings.SetFavourite(current);
  settings.SetPadButtons(buttons);
}

// Also -1 when the name gives no path or the file has no such entry.
int PagesFixture::StoredKey(const std::string& name) const {
  const auto path = storage.FavouriteFile(name);
  if (!path || !std::filesystem::exists(*path)) return -1;
  return ProfileFile::Load(*path).GetProfileInt("PadButton0", "m_nKeyboardVKey", -1);
}

// Reads into a store of its own, so a live option that was never saved cannot pass for a saved
// one.
CStickOption PagesFixture::SavedStick() const {
  SettingsStore other;
  Storage reader(other, dir);
  reader.SerializeStickOption(false);
  return other.StickOption();
}

// Binary mode keeps line ends as stored, for exact comparison. A missing file gives an empty
// string.
std::string PagesFixture::GlobalFileBytes() const {
  std::ifstream in(storage.GlobalFile(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace quillaro::test
