// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The DirectInput controller against the system's DirectInput (under Wine: no controller
// attached) and against a DirectInput of the test's own, whose devices record every call,
// for what a real controller does: opening, ranging, acquiring, reading, failing.
#include "platform/dinput/dinput_controller.h"

#include <windows.h>

#include <dinput.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../../engine/engine_fakes.h"
#include "engine/engine.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

using Calls = std::vector<std::string>;

// A failure code is a negative long; the cast makes it print as its usual eight digits, so
// DIERR_NOTACQUIRED becomes 0x8007000C.
std::string Hex(long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
  return text;
}

// ---------------------------------------------------------------------------------------
// The system's DirectInput.

int AttachedGameControllers() {
  // The result is -1 when DirectInput cannot be started. The callers skip only above 0, so in that
  // case their tests run on and fail at their own start-up check instead of being skipped.
  IDirectInput8W* input = nullptr;
  if (FAILED(::DirectInput8Create(::GetModuleHandleW(nullptr), DIRECTINPUT_VERSION,
                                  IID_IDirectInput8W, reinterpret_cast<void**>(&input), nullptr))) {
    return -1;
  }
  int count = 0;
  // DirectInput takes a plain function pointer, so the lambda captures nothing and reaches the
  // counter through the context pointer.
  input->EnumDevices(
      DI8DEVCLASS_GAMECTRL,
      [](LPCDIDEVICEINSTANCEW, LPVOID context) -> BOOL {
        ++*static_cast<int*>(context);
        return DIENUM_CONTINUE;
      },
      &count, DIEDFL_ATTACHEDONLY);
  input->Release();
  return count;
}

TEST(SystemDirectInput, StartsAndReportsNoControllerWithoutAnError) {
  if (AttachedGameControllers() > 0) GTEST_SKIP() << "a game controller is attached here";
  DirectInputController controller(nullptr);
  ASSERT_TRUE(controller.Init()) << Hex(controller.LastError());
  // Looking again and again, as the engine does on its ticks, has to stay quiet: no result but
  // kNoController, and LastError still 0 afterwards.
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_EQ(controller.Open(), ControllerSource::OpenResult::kNoController);
    EXPECT_FALSE(controller.IsOpen());
  }
  EXPECT_EQ(controller.Caps(), ControllerCaps{});
  EXPECT_EQ(controller.LastError(), 0);
  controller.Reacquire();  // nothing open: nothing happens
  controller.Free();
}

TEST(SystemDirectInput, TheEngineRunsWithoutAControllerAndShowsNone) {
  if (AttachedGameControllers() > 0) GTEST_SKIP() << "a game controller is attached here";
  SettingsStore settings;
  DirectInputController controller(nullptr);
  test::RecordingSink sink;
  ManualClock clock;
  test::RecordingHost host;
  Engine engine(settings, controller, sink, clock, &host);
  ASSERT_TRUE(engine.Start());
  engine.SetTimerId(1);
  // Five ticks, at 0, 20, 40, 60 and 80 ms.
  for (std::uint32_t t = 0; t < 100; t += 20) {
    clock.Set(t);
    engine.Tick(1);
  }
  EXPECT_FALSE(engine.HasController());
  EXPECT_TRUE(host.fatals.empty());
  EXPECT_TRUE(host.trays.empty());  // "no controller" from the start: no icon change
  EXPECT_TRUE(sink.calls.empty());
  engine.Stop();
}

// ---------------------------------------------------------------------------------------
// A DirectInput of the test's own.

// What one fake device is and does; every call is logged as text into `log`.
struct DeviceScript {
  std::string name;
  // When false the device is still enumerated, but CreateDevice refuses it.
  bool creatable = true;
  // The axes and hats it reports: (type identifier, dwType).
  std::vector<std::pair<GUID, DWORD>> objects;
  // Reported by GetCapabilities independently of `objects`; a pad with a hat sets both.
  int povs = 0;
  int buttons = 0;
  HRESULT setDataFormat = DI_OK;
  HRESULT setCooperativeLevel = DI_OK;
  HRESULT getCapabilities = DI_OK;
  // Applies only to the enumeration that asks for axes alone; the one for axes and hats succeeds
  // regardless.
  HRESULT enumObjects = DI_OK;
  HRESULT setEventNotification = DI_OK;
  // Counts SetProperty calls from 0, so -1 matches none of them.
  int refuseRangeAt = -1;  // the index of the axis whose range is refused
  // Results of Poll and Acquire, one per call (the last repeats); GetDeviceState likewise.
  std::vector<HRESULT> poll{DIERR_NOTACQUIRED, DI_OK};
  std::vector<HRESULT> acquire{DI_OK};
  std::vector<HRESULT> getState{DI_OK};
  ::DIJOYSTATE2 state{};
};

// Takes the first result and removes it only while another follows: {DIERR_NOTACQUIRED, DI_OK}
// gives the error once and DI_OK from then on. The list must not start empty. The script itself is
// changed, so a test may put in a new list between two reads.
HRESULT Next(std::vector<HRESULT>& results) {
  const HRESULT result = results.front();
  if (results.size() > 1) results.erase(results.begin());
  return result;
}

// For the interface methods these tests do not need. They fail with E_NOTIMPL and leave nothing in
// the log.
#define QUILLARO_UNUSED_METHOD(name, ...) \
  STDMETHOD(name)(__VA_ARGS__) override { \
    return E_NOTIMPL;                     \
  }

class FakeDevice final : public IDirectInputDevice8W {
 public:
  FakeDevice(DeviceScript& script, Calls& log) : script_(script), log_(log) {}
  int refs = 1;
  HANDLE notified = nullptr;  // the event that a change of the state would set
  DWORD acquiredOn = 0;       // the thread of the latest Acquire

  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
  STDMETHOD_(ULONG, Release)() override {
    Log("Release");
    return static_cast<ULONG>(--refs);
  }
  STDMETHOD(GetCapabilities)(LPDIDEVCAPS caps) override {
    Log("GetCapabilities size " + std::to_string(caps->dwSize));
    caps->dwPOVs = static_cast<DWORD>(script_.povs);
    caps->dwButtons = static_cast<DWORD>(script_.buttons);
    return script_.getCapabilities;
  }
  STDMETHOD(EnumObjects)
  (LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID context, DWORD flags) override {
    Log("EnumObjects " + std::to_string(flags));
    if (FAILED(script_.enumObjects) && flags == DIDFT_AXIS) return script_.enumObjects;
    for (const auto& [type, id] : script_.objects) {
      const bool isPov = IsEqualGUID(type, GUID_POV);
      if (isPov && (flags & DIDFT_POV) == 0) continue;
      DIDEVICEOBJECTINSTANCEW object{};
      object.dwSize = sizeof object;
      object.guidType = type;
      object.dwType = id;
      if (callback(&object, context) == DIENUM_STOP) break;
    }
    return DI_OK;
  }
  QUILLARO_UNUSED_METHOD(GetProperty, REFGUID, LPDIPROPHEADER)
  STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) override {
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    Log(std::string(&property == &DIPROP_RANGE ? "SetProperty range" : "SetProperty other") +
        " size " + std::to_string(header->dwSize) + "/" + std::to_string(header->dwHeaderSize) +
        " obj " + std::to_string(header->dwObj) + " how " + std::to_string(header->dwHow) + " " +
        std::to_string(range->lMin) + ".." + std::to_string(range->lMax));
    return ranged_++ == script_.refuseRangeAt ? DIERR_UNSUPPORTED : DI_OK;
  }
  STDMETHOD(Acquire)() override {
    const HRESULT result = Next(script_.acquire);
    acquiredOn = ::GetCurrentThreadId();
    Log("Acquire " + Hex(result));
    return result;
  }
  STDMETHOD(Unacquire)() override {
    Log("Unacquire");
    return DI_OK;
  }
  STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override {
    const HRESULT result = Next(script_.getState);
    Log("GetDeviceState " + std::to_string(size) + " " + Hex(result));
    if (SUCCEEDED(result) && size == sizeof(::DIJOYSTATE2)) {
      *static_cast<::DIJOYSTATE2*>(data) = script_.state;
    }
    return result;
  }
  QUILLARO_UNUSED_METHOD(GetDeviceData, DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD)
  STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) override {
    Log(format == &c_dfDIJoystick2 ? "SetDataFormat joystick2" : "SetDataFormat other");
    return script_.setDataFormat;
  }
  STDMETHOD(SetEventNotification)(HANDLE event) override {
    Log(event != nullptr ? "SetEventNotification set" : "SetEventNotification cleared");
    if (event == nullptr) {
      notified = nullptr;
      return DI_OK;
    }
    if (SUCCEEDED(script_.setEventNotification)) notified = event;
    return script_.setEventNotification;
  }
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override {
    Log("SetCooperativeLevel " + std::to_string(reinterpret_cast<std::uintptr_t>(window)) + " " +
        std::to_string(flags));
    return script_.setCooperativeLevel;
  }
  QUILLARO_UNUSED_METHOD(GetObjectInfo, LPDIDEVICEOBJECTINSTANCEW, DWORD, DWORD)
  QUILLARO_UNUSED_METHOD(GetDeviceInfo, LPDIDEVICEINSTANCEW)
  QUILLARO_UNUSED_METHOD(RunControlPanel, HWND, DWORD)
  QUILLARO_UNUSED_METHOD(Initialize, HINSTANCE, DWORD, REFGUID)
  QUILLARO_UNUSED_METHOD(CreateEffect, REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*, LPUNKNOWN)
  QUILLARO_UNUSED_METHOD(EnumEffects, LPDIENUMEFFECTSCALLBACKW, LPVOID, DWORD)
  QUILLARO_UNUSED_METHOD(GetEffectInfo, LPDIEFFECTINFOW, REFGUID)
  QUILLARO_UNUSED_METHOD(GetForceFeedbackState, LPDWORD)
  QUILLARO_UNUSED_METHOD(SendForceFeedbackCommand, DWORD)
  QUILLARO_UNUSED_METHOD(EnumCreatedEffectObjects, LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID,
                         DWORD)
  QUILLARO_UNUSED_METHOD(Escape, LPDIEFFESCAPE)
  STDMETHOD(Poll)() override {
    const HRESULT result = Next(script_.poll);
    Log("Poll " + Hex(result));
    return result;
  }
  QUILLARO_UNUSED_METHOD(SendDeviceData, DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD)
  QUILLARO_UNUSED_METHOD(EnumEffectsInFile, LPCWSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD)
  QUILLARO_UNUSED_METHOD(WriteEffectToFile, LPCWSTR, DWORD, LPDIFILEEFFECT, DWORD)
  QUILLARO_UNUSED_METHOD(BuildActionMap, LPDIACTIONFORMATW, LPCWSTR, DWORD)
  QUILLARO_UNUSED_METHOD(SetActionMap, LPDIACTIONFORMATW, LPCWSTR, DWORD)
  QUILLARO_UNUSED_METHOD(GetImageInfo, LPDIDEVICEIMAGEINFOHEADERW)

 private:
  void Log(const std::string& call) { log_.push_back(script_.name + " " + call); }
  DeviceScript& script_;
  Calls& log_;
  int ranged_ = 0;
};

// Enumerates its scripted devices in order; each instance GUID's first byte is its index.
class FakeDirectInput final : public IDirectInput8W {
 public:
  // The devices keep references to the elements of `scripts`, so that vector must outlive this
  // object and must not be resized. Changing an element in place takes effect at the device's next
  // call.
  FakeDirectInput(std::vector<DeviceScript>& scripts, Calls& log) : log_(log) {
    devices_.reserve(scripts.size());  // handed out by address
    for (DeviceScript& script : scripts) devices_.emplace_back(script, log);
    scripts_ = &scripts;
  }
  int refs = 1;
  const FakeDevice& Device(std::size_t i) const { return devices_[i]; }

  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
  STDMETHOD_(ULONG, Release)() override {
    log_.push_back("input Release");
    return static_cast<ULONG>(--refs);
  }
  // The index comes back from the GUID that EnumDevices handed out. No reference is added: the one
  // passed on is the count of 1 that the device starts with.
  STDMETHOD(CreateDevice)(REFGUID instance, LPDIRECTINPUTDEVICE8W* out, LPUNKNOWN) override {
    const std::size_t i = instance.Data1;
    DeviceScript& script = (*scripts_)[i];
    log_.push_back("input CreateDevice " + script.name);
    if (!script.creatable) {
      *out = nullptr;
      return DIERR_DEVICENOTREG;
    }
    *out = &devices_[i];
    return DI_OK;
  }
  STDMETHOD(EnumDevices)
  (DWORD type, LPDIENUMDEVICESCALLBACKW callback, LPVOID context, DWORD flags) override {
    log_.push_back("input EnumDevices " + std::to_string(type) + " " + std::to_string(flags));
    // Fails before the callback has seen any device, so the controller has nothing to create.
    if (failEnum) return DIERR_GENERIC;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
      DIDEVICEINSTANCEW instance{};
      instance.dwSize = sizeof instance;
      instance.guidInstance.Data1 = static_cast<unsigned long>(i);
      if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return DI_OK;
  }
  QUILLARO_UNUSED_METHOD(GetDeviceStatus, REFGUID)
  QUILLARO_UNUSED_METHOD(RunControlPanel, HWND, DWORD)
  QUILLARO_UNUSED_METHOD(Initialize, HINSTANCE, DWORD)
  QUILLARO_UNUSED_METHOD(FindDevice, REFGUID, LPCWSTR, LPGUID)
  QUILLARO_UNUSED_METHOD(EnumDevicesBySemantics, LPCWSTR, LPDIACTIONFORMATW,
                         LPDIENUMDEVICESBYSEMANTICSCBW, LPVOID, DWORD)
  QUILLARO_UNUSED_METHOD(ConfigureDevices, LPDICONFIGUREDEVICESCALLBACK,
                         LPDICONFIGUREDEVICESPARAMSW, DWORD, LPVOID)

  bool failEnum = false;

 private:
  std::vector<FakeDevice> devices_;
  std::vector<DeviceScript>* scripts_;
  Calls& log_;
};

// The pad of the tests: X, Y, a slider and a hat, 12 buttons.
DeviceScript Pad(std::string name) {
  DeviceScript pad;
  pad.name = std::move(name);
  // The second numbers return in the log as decimal object ids: 0x102 is 258, 0x202 is 514 and
  // 0x602 is 1538. The low byte gives the kind, 0x02 an absolute axis and 0x10 a hat, and the bits
  // above it the instance.
  pad.objects = {{GUID_XAxis, 0x102}, {GUID_YAxis, 0x202}, {GUID_Slider, 0x602}, {GUID_POV, 0x010}};
  pad.povs = 1;
  pad.buttons = 12;
  return pad;
}

// Not a real window: the fake device only logs it, as 16962, which is 0x4242 in decimal.
HWND const kWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4242));

class FakeDirectInputTest : public ::testing::Test {
 protected:
  // May be called several times in one test; each call starts over with new devices, a new
  // controller and an empty log.
  void Make(std::vector<DeviceScript> devices) {
    controller.reset();  // before the DirectInput object it releases
    input.reset();
    // Cleared after the resets, so that the calls the old controller makes while it goes away do
    // not show up in the new log.
    log.clear();
    scripts = std::move(devices);
    input = std::make_unique<FakeDirectInput>(scripts, log);
    // The function stands in for the creation of DirectInput. It hands out the fake without adding
    // a reference, so the controller's Free brings the count from 1 to 0, while `input` goes on
    // owning the object.
    controller = std::make_unique<DirectInputController>(kWindow, [this](void** out) -> long {
      *out = static_cast<IDirectInput8W*>(input.get());
      return DI_OK;
    });
    ASSERT_TRUE(controller->Init());
  }
  Calls Take() {
    Calls out;
    out.swap(log);
    return out;
  }

  // The order matters: members are destroyed from the last to the first, so the controller goes
  // before the DirectInput object it releases, and that one before the log and the scripts it
  // refers to.
  std::vector<DeviceScript> scripts;
  Calls log;
  std::unique_ptr<FakeDirectInput> input;
  std::unique_ptr<DirectInputController> controller;
};

TEST_F(FakeDirectInputTest, OpenTakesTheFirstCreatableControllerAndConfiguresIt) {
  DeviceScript broken = Pad("broken");
  broken.creatable = false;
  Make({broken, Pad("pad"), Pad("second")});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  // The exact order of calls is checked. EnumDevices gets 4, game controllers, and 1, attached
  // only. Cooperative level 9 is exclusive (1) plus background (8). "how 2" addresses an object by
  // its id, 24/16 are the sizes of DIPROPRANGE and its header, and 44 is the size of DIDEVCAPS.
  EXPECT_EQ(Take(),
            (Calls{
                "input EnumDevices 4 1", "input CreateDevice broken",
                "input CreateDevice pad",  // the second controller is never tried
                "pad SetDataFormat joystick2",
                "pad SetCooperativeLevel 16962 9",  // exclusive, background
                "pad GetCapabilities size 44",
                "pad EnumObjects 3",  // every axis, then the axes and hats present
                "pad SetProperty range size 24/16 obj 258 how 2 -1000..1000",
                "pad SetProperty range size 24/16 obj 514 how 2 -1000..1000",
                "pad SetProperty range size 24/16 obj 1538 how 2 -1000..1000", "pad EnumObjects 19",
                "pad SetEventNotification set",  // before the first acquisition
            }));
  ControllerCaps expected;
  expected.hasAxis[AXIS_X] = expected.hasAxis[AXIS_Y] = true;
  expected.hasAxis[AXIS_SLIDER0] = expected.hasAxis[AXIS_SLIDER1] = true;  // any slider: both
  expected.dwPOVs = 1;
  expected.dwButtons = 12;
  EXPECT_EQ(controller->Caps(), expected);
  EXPECT_TRUE(controller->IsOpen());

  controller->Close();
  // Unacquire comes first because DirectInput does not let the notification change while the
  // device is acquired.
  EXPECT_EQ(Take(), (Calls{"pad Unacquire", "pad SetEventNotification cleared", "pad Release"}));
  EXPECT_EQ(controller->Caps(), ControllerCaps{});
  controller->Free();
  EXPECT_EQ(Take(), (Calls{"input Release"}));
  // Zero on both objects shows that each reference was given back exactly once.
  EXPECT_EQ(input->Device(1).refs, 0);
  EXPECT_EQ(input->refs, 0);
}

TEST_F(FakeDirectInputTest, TheOpenControllersInputAndWakeEndTheWaitersWait) {
  using Until = ControllerWait::Until;
  // A new deadline at each call, twenty seconds from then.
  const auto soon = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(20); };
  Make({Pad("pad")});
  ControllerWait& waiter = *controller->Waiter();
  EXPECT_FALSE(waiter.NotifiesInput());  // nothing open yet
  EXPECT_FALSE(waiter.NotifiesArrival());
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  EXPECT_TRUE(waiter.NotifiesInput());
  const HANDLE event = input->Device(0).notified;
  ASSERT_NE(event, nullptr);

  // What DirectInput does on a change of the state, and a Wake: each ends one wait, also
  // when it came before the wait began. (A wait that did not end would reach the deadline
  // twenty seconds on, and the test's time limit first.)
  const auto begun = std::chrono::steady_clock::now();
  ::SetEvent(event);
  waiter.Wait(Until::kInput, soon());
  waiter.Wake();
  waiter.Wait(Until::kInput, soon());
  // Ten seconds is half of one deadline, so even a single wait that ran to its deadline would
  // show.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
  // Seen once: the next wait lasts until its deadline.
  const auto shortly = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
  waiter.Wait(Until::kInput, shortly);
  EXPECT_GE(std::chrono::steady_clock::now(), shortly);

  controller->Close();
  EXPECT_FALSE(waiter.NotifiesInput());
  EXPECT_EQ(input->Device(0).notified, nullptr);

  // A device that cannot notify is read on every tick, and opens all the same.
  DeviceScript mute = Pad("mute");
  mute.setEventNotification = DIERR_UNSUPPORTED;
  Make({mute});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  // Asked of the controller again, because Make has replaced the one `waiter` came from.
  EXPECT_FALSE(controller->Waiter()->NotifiesInput());
  Take();
  controller->Close();
  // No "SetEventNotification cleared" here: the event was refused, so there is none to take back.
  EXPECT_EQ(Take(), (Calls{"mute Unacquire", "mute Release"}));
}

TEST_F(FakeDirectInputTest, NoCreatableControllerIsNoControllerAndNotAnError) {
  DeviceScript broken = Pad("broken");
  broken.creatable = false;
  Make({broken});
  EXPECT_EQ(controller->Open(), ControllerSource::OpenResult::kNoController);
  EXPECT_FALSE(controller->IsOpen());
  // The refusal by CreateDevice, DIERR_DEVICENOTREG, must not remain as the last error.
  EXPECT_EQ(controller->LastError(), 0);
  Make({});
  EXPECT_EQ(controller->Open(), ControllerSource::OpenResult::kNoController);
}

TEST_F(FakeDirectInputTest, AnAxisWhoseRangeIsRefusedEndsTheRangingQuietly) {
  DeviceScript pad = Pad("pad");
  pad.refuseRangeAt = 1;  // Y
  Make({pad});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  int ranged = 0;
  for (const std::string& call : Take())
    ranged += call.find("SetProperty range") != std::string::npos;
  EXPECT_EQ(ranged, 2);  // X, then the refused Y; the slider is left as it was
  // The capabilities come from the second enumeration, not from the ranging, so the slider counts
  // although its range was never set.
  EXPECT_TRUE(controller->Caps().hasAxis[AXIS_SLIDER0]);
}

// Each case makes one step fail through a pointer to its result in the script. The device is
// already created by then, so it stays open until Close, unlike when the enumeration of devices
// itself fails.
TEST_F(FakeDirectInputTest, AFailedSetUpStepIsAFailureAndLeavesTheControllerForTheStop) {
  struct Case {
    const char* step;
    HRESULT DeviceScript::*result;
  };
  for (const Case& c : {Case{"SetDataFormat", &DeviceScript::setDataFormat},
                        Case{"SetCooperativeLevel", &DeviceScript::setCooperativeLevel},
                        Case{"GetCapabilities", &DeviceScript::getCapabilities},
                        Case{"EnumObjects", &DeviceScript::enumObjects}}) {
    SCOPED_TRACE(c.step);
    DeviceScript pad = Pad("pad");
    pad.*c.result = DIERR_GENERIC;
    Make({pad});
    EXPECT_EQ(controller->Open(), ControllerSource::OpenResult::kFailed);
    EXPECT_EQ(controller->LastError(), DIERR_GENERIC);
    EXPECT_TRUE(controller->IsOpen());  // released by the engine's stop
    const Calls calls = Take();
    ASSERT_FALSE(calls.empty());
    // The failed step is the last call in the log: nothing further is tried on the device.
    EXPECT_NE(calls.back().find(c.step), std::string::npos) << calls.back();
    controller->Close();
    // The notification is set after all of these steps, so Close has no event to clear.
    EXPECT_EQ(Take(), (Calls{"pad Unacquire", "pad Release"}));
  }
  Make({Pad("pad")});
  input->failEnum = true;
  EXPECT_EQ(controller->Open(), ControllerSource::OpenResult::kFailed);
  EXPECT_FALSE(controller->IsOpen());
}

TEST_F(FakeDirectInputTest, TheFirstReadAcquiresAndKeepsTheStateThenReadsFreshStates) {
  DeviceScript pad = Pad("pad");
  pad.state.lX = -1000;
  pad.state.lY = 250;
  pad.state.lZ = 3;
  pad.state.lRx = 4;
  pad.state.lRy = 5;
  pad.state.lRz = 6;
  pad.state.rglSlider[0] = 700;
  pad.state.rglSlider[1] = -700;
  pad.state.rgdwPOV[0] = 9000;
  // 0xFFFFFFFF is what DirectInput reports for a centred hat.
  pad.state.rgdwPOV[1] = 0xFFFFFFFF;
  pad.state.rgbButtons[0] = 0x80;
  // Buttons 0 and 127 are the two ends of the array, so a copy that stopped short would show.
  pad.state.rgbButtons[127] = 0x80;
  Make({pad});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  Take();

  DIJOYSTATE2 state = test::Stick(1, 2);  // what the previous controller left
  ASSERT_TRUE(controller->Read(state));
  EXPECT_EQ(Take(), (Calls{"pad Poll 0x8007000C", "pad Acquire 0x00000000"}));
  // A read that has to acquire succeeds without fetching anything, so the caller's state stays as
  // it was until the next read.
  EXPECT_EQ(state, test::Stick(1, 2));

  ASSERT_TRUE(controller->Read(state));
  EXPECT_EQ(Take(), (Calls{"pad Poll 0x00000000", "pad GetDeviceState 272 0x00000000"}));
  DIJOYSTATE2 expected;
  expected.lX = -1000;
  expected.lY = 250;
  expected.lZ = 3;
  expected.lRx = 4;
  expected.lRy = 5;
  expected.lRz = 6;
  expected.rglSlider = {700, -700};
  expected.rgdwPOV = {9000, 0xFFFFFFFF, 0, 0};
  expected.rgbButtons[0] = 0x80;
  expected.rgbButtons[127] = 0x80;
  EXPECT_EQ(state, expected);
}

TEST_F(FakeDirectInputTest, LostInputIsAcquiredAgainABoundedNumberOfTimes) {
  DeviceScript pad = Pad("pad");
  pad.poll = {DIERR_INPUTLOST};
  pad.acquire = {DIERR_INPUTLOST, DIERR_INPUTLOST, DI_OK};
  Make({pad});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  Take();
  DIJOYSTATE2 state;
  // One Poll, then Acquire until it works at the third attempt. No GetDeviceState follows, yet the
  // read counts as a success.
  EXPECT_TRUE(controller->Read(state));
  EXPECT_EQ(Take(), (Calls{"pad Poll 0x8007001E", "pad Acquire 0x8007001E",
                           "pad Acquire 0x8007001E", "pad Acquire 0x00000000"}));

  // Input that stays lost: the read gives up after a bound, still a success, and the
  // controller stays open.
  scripts[0].acquire = {DIERR_INPUTLOST};
  EXPECT_TRUE(controller->Read(state));
  // One Poll and then as many Acquire calls as the bound allows.
  EXPECT_EQ(Take().size(), 1u + DirectInputController::kAcquireAttempts);
  EXPECT_TRUE(controller->IsOpen());
}

// Poll succeeds here, so the read gets as far as GetDeviceState. A loss reported there is a
// failure, whereas the same code from Poll leads to a new acquisition. The caller's state is left
// alone.
TEST_F(FakeDirectInputTest, AFailedStateReadIsAFailure) {
  DeviceScript pad = Pad("pad");
  pad.poll = {DI_OK};
  pad.getState = {DIERR_INPUTLOST};
  Make({pad});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  DIJOYSTATE2 state = test::Stick(5, 5);
  EXPECT_FALSE(controller->Read(state));
  EXPECT_EQ(state, test::Stick(5, 5));
  EXPECT_EQ(controller->LastError(), DIERR_INPUTLOST);
}

// Pulled out: DirectInput (Wine's among them) fails the poll and says the device is
// unplugged when it is acquired again; the read fails, so that the tick closes it.
TEST_F(FakeDirectInputTest, AnUnpluggedControllerFailsTheRead) {
  DeviceScript pad = Pad("pad");
  pad.poll = {DIERR_INPUTLOST, DIERR_NOTACQUIRED};
  pad.acquire = {DIERR_INPUTLOST, static_cast<HRESULT>(DIERR_UNPLUGGED)};
  Make({pad});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  Take();
  DIJOYSTATE2 state = test::Stick(5, 5);
  EXPECT_FALSE(controller->Read(state));
  EXPECT_EQ(Take(),
            (Calls{"pad Poll 0x8007001E", "pad Acquire 0x8007001E", "pad Acquire 0x80040209"}));
  EXPECT_EQ(state, test::Stick(5, 5));
  EXPECT_EQ(controller->LastError(), static_cast<HRESULT>(DIERR_UNPLUGGED));
}

// A device's pending reads end with the thread that acquired it (DirectInput may begin them
// there), and the tick's thread may end as soon as the engine rests: the acquisition must be
// on a thread that lives while the controller is open.
TEST_F(FakeDirectInputTest, TheControllerIsAcquiredOnAThreadThatOutlivesTheReadingOne) {
  DeviceScript pad = Pad("pad");
  pad.poll = {DIERR_NOTACQUIRED, DI_OK, DIERR_INPUTLOST, DI_OK};
  Make({pad});
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  Take();
  const auto readOnAThreadThatEnds = [&] {
    DWORD reader = 0;
    std::thread([&] {
      reader = ::GetCurrentThreadId();
      DIJOYSTATE2 state;
      EXPECT_TRUE(controller->Read(state));
    }).join();
    return reader;
  };
  const DWORD firstReader = readOnAThreadThatEnds();
  EXPECT_EQ(Take(), (Calls{"pad Poll 0x8007000C", "pad Acquire 0x00000000"}));
  const DWORD acquirer = input->Device(0).acquiredOn;
  ASSERT_NE(acquirer, 0u);
  EXPECT_NE(acquirer, firstReader);
  const HANDLE thread = ::OpenThread(SYNCHRONIZE, FALSE, acquirer);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(::WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  readOnAThreadThatEnds();  // reads the state
  readOnAThreadThatEnds();  // the input was lost: acquired again, on the same thread
  EXPECT_EQ(Take(), (Calls{"pad Poll 0x00000000", "pad GetDeviceState 272 0x00000000",
                           "pad Poll 0x8007001E", "pad Acquire 0x00000000"}));
  EXPECT_EQ(input->Device(0).acquiredOn, acquirer);
  EXPECT_EQ(::WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // The closed controller leaves no thread behind.
  controller->Close();
  EXPECT_EQ(::WaitForSingleObject(thread, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  ::CloseHandle(thread);
}

TEST_F(FakeDirectInputTest, ActivationAcquiresOnlyAnOpenController) {
  Make({Pad("pad")});
  // With nothing open there is no device to acquire, so not a single call is logged.
  controller->Reacquire();
  EXPECT_TRUE(Take().empty());
  ASSERT_EQ(controller->Open(), ControllerSource::OpenResult::kOpened);
  Take();
  controller->Reacquire();
  EXPECT_EQ(Take(), (Calls{"pad Acquire 0x00000000"}));
}

// The engine on this controller: the opening tick reads nothing, the next acquires and
// processes the state it had, a failed read closes the controller and the following tick
// turns the icon and looks again.
TEST_F(FakeDirectInputTest, TheEngineOpensAcquiresReadsAndClosesAsTheTickSays) {
  DeviceScript pad = Pad("pad");
  pad.poll = {DIERR_NOTACQUIRED, DI_OK, DI_OK};
  // One good read, then failures for good. The cast is needed because DIERR_UNPLUGGED is a plain
  // number too large for a signed 32-bit HRESULT, and braces refuse the narrowing.
  pad.getState = {DI_OK, static_cast<HRESULT>(DIERR_UNPLUGGED)};
  pad.state.rgbButtons[1] = 0x80;
  Make({pad});
  SettingsStore settings;
  CPadButton key;
  key.m_eButtonType = BUTTON_KEYBOARD;
  key.m_nKeyboardVKey = 0x41;
  // Laid out like the lParam of a key message: the repeat count 1 in the low word and the scan
  // code 0x1E in bits 16 to 23, which is the second number the sink records.
  key.m_nKeyboardLParam = 0x001E0001;
  settings.SetPadButton(1, key);
  test::RecordingSink sink;
  ManualClock clock;
  test::RecordingHost host;
  Engine engine(settings, *controller, sink, clock, &host);
  engine.SetScreenSize(1024, 768);
  engine.SetTimerId(9);  // Init ran already; the engine's start is not needed for the ticks
  auto tick = [&](std::uint32_t t) {
    clock.Set(t);
    engine.Tick(9);
  };
  tick(0);
  EXPECT_TRUE(engine.HasController());
  EXPECT_EQ(engine.Caps().dwButtons, 12);
  Take();
  tick(20);  // acquires; processes the all-zero state of the start
  EXPECT_EQ(Take(), (Calls{"pad Poll 0x8007000C", "pad Acquire 0x00000000"}));
  EXPECT_TRUE(sink.Take().empty());
  tick(40);  // reads: button 1 goes down
  EXPECT_EQ(sink.Take(), (Calls{"key down 0x41 0x1E"}));
  // The key has to go up with the controller, since no later state could release it.
  tick(60);  // the read fails: the key goes up and the controller is closed
  EXPECT_EQ(sink.Take(), (Calls{"key up 0x41 0x1E"}));
  EXPECT_FALSE(engine.HasController());
  EXPECT_EQ(host.trays, (std::vector<bool>{true}));
  tick(80);  // the icon turns, and a controller is looked for again in the same tick
  // The controller is open again, but the icon for it has not been turned in this tick: the last
  // entry is still false.
  EXPECT_EQ(host.trays, (std::vector<bool>{true, false}));
  EXPECT_TRUE(engine.HasController());
  engine.Stop();
}

}  // namespace
}  // namespace quillaro
