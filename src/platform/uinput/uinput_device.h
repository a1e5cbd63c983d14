// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Creation of virtual input devices through the kernel's uinput interface.
//
// The system calls go through UinputSystem so that tests can stand in for the kernel:
// check what a device declares, and make the open fail with any errno (the tests run as
// root, where real permission checks never fail).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillaro {

inline constexpr const char* kDefaultUinputPath = "/dev/uinput";
// The udev rule shipped with the program (resources/udev/), and the package that installs
// it; both are named in error messages.
inline constexpr const char* kUdevRuleName = "70-quillaro-uinput.rules";
inline constexpr const char* kUdevRulePackage = "quillaro-uinput";

struct AbsAxis {
  int code = 0;  // ABS_*
  int minimum = 0;
  int maximum = 0;
};

// What a virtual device declares. Codes are the kernel's input codes.
struct DeviceDescription {
  std::string name;
  std::uint16_t bustype = 0;
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  std::uint16_t version = 0;
  std::vector<int> keys;  // EV_KEY codes (keys and buttons)
  std::vector<int> rels;  // EV_REL codes
  std::vector<AbsAxis> abs;
  std::vector<int> props;  // INPUT_PROP_*
};

class UinputSystem {
 public:
  virtual ~UinputSystem() = default;
  // Opens the device node for writing, without blocking, close-on-exec; -1 and errno on
  // failure.
  virtual int Open(const std::string& path);
  // ioctl(fd, request, arg); integer and pointer arguments both travel in `arg`.
  virtual int Ioctl(int fd, unsigned long request, std::uintptr_t arg);
  virtual long Write(int fd, const void* data, std::size_t size);
  virtual int Close(int fd);
  // The name of the group that owns `path`; empty when it cannot be found.
  virtual std::string GroupOf(const std::string& path);
};

// The real system calls.
UinputSystem& RealUinputSystem();

// The message for an open of `path` that failed with `errnum`: what went wrong and the
// fix. `group` is the group owning the node (empty when unknown); it is offered as a fix
// only when it is a dedicated group, never "root".
std::string OpenFailureMessage(const std::string& path, int errnum, const std::string& group);

// A created virtual device; destroying it removes the device (the kernel then releases
// whatever it still held down).
class UinputDevice {
 public:
  struct Result {
    std::unique_ptr<UinputDevice> device;  // null on failure
    std::string error;                     // why, and the fix; empty on success
  };

  // Opens `path`, declares `device` and creates the device. Uses UI_DEV_SETUP and
  // UI_ABS_SETUP (Linux 4.5 and later) and falls back to writing the older setup record
  // where the kernel does not know them. On failure nothing has been written to `path`
  // except, on kernels without UI_DEV_SETUP, the setup record itself.
  static Result Create(const DeviceDescription& device, const std::string& path,
                       UinputSystem& system);

  ~UinputDevice();
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;

  int fd() const { return fd_; }

 private:
  UinputDevice(int fd, UinputSystem& system) : fd_(fd), system_(system) {}

  int fd_;
  UinputSystem& system_;
};

}  // namespace quillaro
