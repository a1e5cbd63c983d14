// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/dinput/dinput_controller.h"

// windows.h first: dinput.h builds on it.
#include <windows.h>

#include <dinput.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace quillaro {

namespace {

// Reads one game controller through DirectInput and lets a thread sleep until its input changes or
// Wake is called. Init creates the DirectInput object, Open picks and prepares a device, Read
// polls it, and the destructor closes the device before it frees the object. The lock guards both
// interface pointers and the capabilities; the last error and the notifying flag are atomics, so
// they can be read without it.
constexpr std::int32_t kAxisMin = -1000;
constexpr std::int32_t kAxisMax = 1000;

// The two types share a name: the one with the leading :: is DirectInput's, the other the
// engine's. Copying field by field means that their layouts need not agree.
void CopyState(const ::DIJOYSTATE2& in, DIJOYSTATE2& out) {
  out.lX = in.lX;
  out.lY = in.lY;
  out.lZ = in.lZ;
  out.lRx = in.lRx;
  out.lRy = in.lRy;
  out.lRz = in.lRz;
  // The engine's array sizes bound these copies, so they must not exceed those of DirectInput's
  // arrays.
  for (std::size_t i = 0; i < out.rglSlider.size(); ++i) out.rglSlider[i] = in.rglSlider[i];
  for (std::size_t i = 0; i < out.rgdwPOV.size(); ++i) out.rgdwPOV[i] = in.rgdwPOV[i];
  std::memcpy(out.rgbButtons.data(), in.rgbButtons, out.rgbButtons.size());
}

}  // namespace

// The enumeration callbacks, which reach the controller's private members.
struct DirectInputCallbacks {
  // The first controller that can be created ends the enumeration.
  static BOOL CALLBACK Controller(LPCDIDEVICEINSTANCEW instance, LPVOID context) {
    auto* self = static_cast<DirectInputController*>(context);
    const HRESULT result =
        self->directInput_->CreateDevice(instance->guidInstance, &self->device_, nullptr);
    if (FAILED(result)) {
      // Open recognises by a null device_ that no controller could be created.
      self->device_ = nullptr;
      return DIENUM_CONTINUE;
    }
    return DIENUM_STOP;
  }

  // Ranges one axis; an axis that refuses ends the enumeration and leaves the rest as
  // they were.
  static BOOL CALLBACK Axis(LPCDIDEVICEOBJECTINSTANCEW object, LPVOID context) {
    auto* self = static_cast<DirectInputController*>(context);
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    // With DIPH_BYID, dwObj is the object's own id, so the range applies to this axis alone.
    range.diph.dwObj = object->dwType;
    range.diph.dwHow = DIPH_BYID;
    range.lMin = kAxisMin;
    range.lMax = kAxisMax;
    const HRESULT result = self->device_->SetProperty(DIPROP_RANGE, &range.diph);
    return SUCCEEDED(result) ? DIENUM_CONTINUE : DIENUM_STOP;
  }

  // Notes which axes the device has, for the controller test page; any slider counts for
  // both slider rows.
  static BOOL CALLBACK Presence(LPCDIDEVICEOBJECTINSTANCEW object, LPVOID context) {
    auto& has = static_cast<DirectInputController*>(context)->caps_.hasAxis;
    const GUID& type = object->guidType;
    if (IsEqualGUID(type, GUID_XAxis)) has[AXIS_X] = true;
    if (IsEqualGUID(type, GUID_YAxis)) has[AXIS_Y] = true;
    if (IsEqualGUID(type, GUID_ZAxis)) has[AXIS_Z] = true;
    if (IsEqualGUID(type, GUID_RxAxis)) has[AXIS_RX] = true;
    if (IsEqualGUID(type, GUID_RyAxis)) has[AXIS_RY] = true;
    if (IsEqualGUID(type, GUID_RzAxis)) has[AXIS_RZ] = true;
    if (IsEqualGUID(type, GUID_Slider)) has[AXIS_SLIDER0] = has[AXIS_SLIDER1] = true;
    return DIENUM_CONTINUE;
  }
};

DirectInputWait::DirectInputWait()
    : event_(::CreateEventW(nullptr, /*bManualReset=*/FALSE, /*bInitialState=*/FALSE, nullptr)) {}

DirectInputWait::~DirectInputWait() {
  if (event_ != nullptr) ::CloseHandle(static_cast<HANDLE>(event_));
}

void DirectInputWait::Wait(Until, std::optional<TimePoint> deadline) {
  // Without an event nothing could end the wait: it ends at once, which a wait may.
  if (event_ == nullptr) return;
  DWORD timeout = INFINITE;
  if (deadline) {
    // Rounded up, so that a wait does not end just short of its deadline: 0.4 ms left becomes 1
    // ms, not 0.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    // A deadline already past gives 0, which only tests the event. The cap keeps a distant
    // deadline from being cut down by the cast or turning into INFINITE.
    timeout =
        left.count() <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left.count(), 0x7fffffff));
  }
  ::WaitForSingleObject(static_cast<HANDLE>(event_), timeout);
}

// Several wakes before a wait leave the event set just once, so together they end one wait.
void DirectInputWait::Wake() {
  if (event_ != nullptr) ::SetEvent(static_cast<HANDLE>(event_));
}

DirectInputController::DirectInputController(void* window, Factory factory)
    : window_(window), factory_(std::move(factory)) {
  if (!factory_) {
    factory_ = [](void** out) -> long {
      return ::DirectInput8Create(::GetModuleHandleW(nullptr), DIRECTINPUT_VERSION,
                                  IID_IDirectInput8W, out, nullptr);
    };
  }
}

DirectInputController::~DirectInputController() {
  Close();
  Free();
}

bool DirectInputController::Init() {
  std::lock_guard lock(mutex_);
  if (directInput_ != nullptr) return true;
  void* created = nullptr;
  const HRESULT result = factory_(&created);
  // A factory that reports success but hands over no object counts as a failure too, recorded as
  // E_POINTER.
  if (FAILED(result) || created == nullptr) {
    lastError_.store(FAILED(result) ? result : E_POINTER);
    return false;
  }
  directInput_ = static_cast<IDirectInput8W*>(created);
  return true;
}

ControllerSource::OpenResult DirectInputController::Failed(long result) {
  lastError_.store(result);
  return OpenResult::kFailed;
}

ControllerSource::OpenResult DirectInputController::Open() {
  std::lock_guard lock(mutex_);
  if (directInput_ == nullptr) return Failed(E_POINTER);
  if (device_ != nullptr) return OpenResult::kOpened;
  HRESULT result = directInput_->EnumDevices(
      DI8DEVCLASS_GAMECTRL, &DirectInputCallbacks::Controller, this, DIEDFL_ATTACHEDONLY);
  if (FAILED(result)) return Failed(result);
  // The enumeration itself succeeded, so an absent controller is not an error and lastError_ keeps
  // its value.
  if (device_ == nullptr) return OpenResult::kNoController;

  // Not acquired here: the first read acquires it.
  result = device_->SetDataFormat(&c_dfDIJoystick2);
  // From here on a failure leaves device_ set, so Close has to come before another Open can set a
  // controller up.
  if (FAILED(result)) return Failed(result);
  result =
      device_->SetCooperativeLevel(static_cast<HWND>(window_), DISCL_EXCLUSIVE | DISCL_BACKGROUND);
  if (FAILED(result)) return Failed(result);
  DIDEVCAPS devCaps{};
  // DirectInput tells the structure's version by its size, so this has to be filled in before the
  // call.
  devCaps.dwSize = sizeof devCaps;
  result = device_->GetCapabilities(&devCaps);
  if (FAILED(result)) return Failed(result);
  result = device_->EnumObjects(&DirectInputCallbacks::Axis, this, DIDFT_AXIS);
  if (FAILED(result)) return Failed(result);

  // Cleared first, because Presence only ever sets flags. The result of that enumeration is not
  // checked: if it fails, Open goes on and the axes are simply not reported.
  caps_ = ControllerCaps{};
  device_->EnumObjects(&DirectInputCallbacks::Presence, this, DIDFT_AXIS | DIDFT_POV);
  caps_.dwPOVs = static_cast<int>(devCaps.dwPOVs);
  caps_.dwButtons = static_cast<int>(devCaps.dwButtons);
  // Before the first acquisition, as DirectInput wants it.
  if (wait_.Event() != nullptr) {
    wait_.SetNotifying(
        SUCCEEDED(device_->SetEventNotification(static_cast<HANDLE>(wait_.Event()))));
  }
  return OpenResult::kOpened;
}

bool DirectInputController::IsOpen() const {
  std::lock_guard lock(mutex_);
  return device_ != nullptr;
}

bool DirectInputController::Read(DIJOYSTATE2& state) {
  std::lock_guard lock(mutex_);
  if (device_ == nullptr) return true;
  if (SUCCEEDED(device_->Poll())) {
    ::DIJOYSTATE2 raw;
    const HRESULT result = device_->GetDeviceState(sizeof raw, &raw);
    if (FAILED(result)) {
      lastError_.store(result);
      return false;
    }
    CopyState(raw, state);
    return true;
  }
  const HRESULT acquired = AcquireLocked();
  // A controller that was pulled out is never acquired again, and its state is never
  // read once the poll fails: the read fails instead, so that it is closed and the next
  // one attached is looked for.
  if (acquired == static_cast<HRESULT>(DIERR_UNPLUGGED)) {
    lastError_.store(acquired);
    return false;
  }
  return true;
}

void DirectInputController::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

void DirectInputController::CloseLocked() {
  if (device_ == nullptr) return;
  device_->Unacquire();
  StopAcquiring();
  if (wait_.NotifiesInput()) {
    device_->SetEventNotification(nullptr);
    wait_.SetNotifying(false);
  }
  device_->Release();
  device_ = nullptr;
  caps_ = ControllerCaps{};
}

long DirectInputController::AcquireLocked() {
  std::unique_lock lock(acquireMutex_);
  if (!acquirer_.joinable()) {
    acquireQuit_ = false;
    acquirer_ = std::thread([this] { AcquireLoop(); });
  }
  acquireAsked_ = true;
  acquireChanged_.notify_all();
  acquireChanged_.wait(lock, [this] { return !acquireAsked_; });
  return acquired_;
}

void DirectInputController::AcquireLoop() {
  std::unique_lock lock(acquireMutex_);
  for (;;) {
    acquireChanged_.wait(lock, [this] { return acquireAsked_ || acquireQuit_; });
    if (acquireQuit_) return;
    // The asking read holds mutex_ and waits: the device is this thread's until it is told.
    HRESULT result = DI_OK;
    for (int attempt = 0; attempt < kAcquireAttempts; ++attempt) {
      result = device_->Acquire();
      if (result != DIERR_INPUTLOST) break;
    }
    acquired_ = result;
    acquireAsked_ = false;
    acquireChanged_.notify_all();
  }
}

void DirectInputController::StopAcquiring() {
  if (!acquirer_.joinable()) return;
  {
    std::lock_guard lock(acquireMutex_);
    acquireQuit_ = true;
  }
  acquireChanged_.notify_all();
  acquirer_.join();
}

ControllerCaps DirectInputController::Caps() const {
  std::lock_guard lock(mutex_);
  return device_ != nullptr ? caps_ : ControllerCaps{};
}

void DirectInputController::Free() {
  std::lock_guard lock(mutex_);
  if (directInput_ == nullptr) return;
  directInput_->Release();
  directInput_ = nullptr;
}

void DirectInputController::Reacquire() {
  std::lock_guard lock(mutex_);
  if (device_ != nullptr) device_->Acquire();
}

}  // namespace quillaro
