// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/uinput/uinput_device.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "platform/keymap/keymap.h"
#include "platform/uinput/uinput_sink.h"

namespace quillaro {
namespace {

// Stands in for the kernel: records what each descriptor declares, and fails on demand.
class FakeKernel : public UinputSystem {
 public:
  // One record per successful open, in open order. Records are never removed, so a test can still
  // look at a device after the sink has destroyed and closed it.
  struct Device {
    std::set<int> evbits, keybits, relbits, absbits, props;
    // Keyed by axis code; the pair is the inclusive minimum and maximum.
    std::map<int, std::pair<int, int>> ranges;  // from UI_ABS_SETUP
    std::string name;
    input_id id{};
    bool setupIoctl = false;
    std::vector<char> written;
    bool created = false;
    bool destroyed = false;
    bool closed = false;
  };

  int openErrno = 0;              // nonzero: Open fails with it
  // The failure is not used up: each matching request on the chosen device fails, while the other
  // device is unaffected.
  unsigned long failRequest = 0;  // this ioctl fails ...
  int failErrno = 0;              // ... with this errno
  int failOnDevice = 0;           // ... on this device (0-based open count)
  std::string group = "input";
  std::vector<Device> devices;
  int ioctlCalls = 0;

  // A failed open adds no record, so the device list holds only descriptors that were really
  // handed out.
  int Open(const std::string&) override {
    if (openErrno != 0) {
      errno = openErrno;
      return -1;
    }
    devices.emplace_back();
    // The descriptor encodes the record's index: the first open returns 100, the second 101. The
    // other calls subtract the base again to find their record.
    return kFirstFd + static_cast<int>(devices.size()) - 1;
  }

  int Ioctl(int fd, unsigned long request, std::uintptr_t arg) override {
    // Counted before any failure is injected, so a count of zero proves that no ioctl was even
    // tried.
    ++ioctlCalls;
    const int index = fd - kFirstFd;
    // A descriptor this fake never handed out throws here instead of silently touching another
    // record.
    Device& d = devices.at(static_cast<std::size_t>(index));
    // This comes before anything is recorded, so a request made to fail leaves no trace in the
    // record: a failed UI_DEV_CREATE keeps created false.
    if (request == failRequest && index == failOnDevice) {
      errno = failErrno;
      return -1;
    }
    // The UI_SET_* requests pass the code itself as the argument. For the two setup requests the
    // argument is a pointer, and this narrowed value is not used.
    const int value = static_cast<int>(arg);
    if (request == UI_SET_EVBIT) {
      d.evbits.insert(value);
    } else if (request == UI_SET_KEYBIT) {
      d.keybits.insert(value);
    } else if (request == UI_SET_RELBIT) {
      d.relbits.insert(value);
    } else if (request == UI_SET_ABSBIT) {
      d.absbits.insert(value);
    } else if (request == UI_SET_PROPBIT) {
      d.props.insert(value);
    } else if (request == UI_DEV_SETUP) {
      const auto* setup = reinterpret_cast<const uinput_setup*>(arg);
      d.name = setup->name;
      d.id = setup->id;
      d.setupIoctl = true;
    } else if (request == UI_ABS_SETUP) {
      const auto* abs = reinterpret_cast<const uinput_abs_setup*>(arg);
      d.ranges[abs->code] = {abs->absinfo.minimum, abs->absinfo.maximum};
    } else if (request == UI_DEV_CREATE) {
      d.created = true;
    } else if (request == UI_DEV_DESTROY) {
      d.destroyed = true;
    } else {
      // Requests not listed above are refused. If the device code starts to use another ioctl, it
      // needs a branch here.
      errno = EINVAL;
      return -1;
    }
    return 0;
  }

  // Takes the bytes whole and appends them, so written holds the output of all writes to the
  // descriptor in order, and a short write never occurs.
  long Write(int fd, const void* data, std::size_t size) override {
    auto& w = devices.at(static_cast<std::size_t>(fd - kFirstFd)).written;
    w.insert(w.end(), static_cast<const char*>(data), static_cast<const char*>(data) + size);
    return static_cast<long>(size);
  }

  int Close(int fd) override {
    // Closing and destroying are recorded separately, so a test can tell a device that was only
    // closed from one that was removed first.
    devices.at(static_cast<std::size_t>(fd - kFirstFd)).closed = true;
    return 0;
  }

  std::string GroupOf(const std::string&) override { return group; }

 private:
  static constexpr int kFirstFd = 100;
};

UinputSinkOptions Options(const std::string& path = kDefaultUinputPath) {
  UinputSinkOptions options;
  options.screenWidth = 1024;
  options.screenHeight = 768;
  options.devicePath = path;
  return options;
}

TEST(UinputDevices, TheRelativeDeviceDeclaresTheWheelTheButtonsAndEveryKey) {
  FakeKernel kernel;
  std::string error;
  auto sink = UinputOutputSink::Create(Options(), error, kernel);
  ASSERT_NE(sink, nullptr) << error;
  EXPECT_EQ(error, "");
  // Tests rely on the open order: index 0 is the relative device, index 1 the absolute pointer.
  ASSERT_EQ(kernel.devices.size(), 2u);

  const FakeKernel::Device& rel = kernel.devices[0];
  EXPECT_EQ(rel.evbits, (std::set<int>{EV_KEY, EV_REL}));
  // Compared as a whole set, so an extra axis fails the test as well as a missing one.
  EXPECT_EQ(rel.relbits, (std::set<int>{REL_X, REL_Y, REL_WHEEL, REL_WHEEL_HI_RES}));
  // The kernel drops events whose code the device did not declare, so each key the keymap can
  // produce has to be declared before creation.
  for (int code : keymap::AllLinuxCodes()) EXPECT_TRUE(rel.keybits.contains(code)) << code;
  for (int code : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, KEY_PAGEUP, KEY_PAGEDOWN, KEY_LEFTCTRL,
                   KEY_LEFTALT, KEY_LEFTMETA, KEY_F4, KEY_H, KEY_UP}) {
    EXPECT_TRUE(rel.keybits.contains(code)) << code;
  }
  EXPECT_EQ(rel.name, "Quillaro virtual pointer and keyboard");
  EXPECT_EQ(rel.id.bustype, BUS_VIRTUAL);
  EXPECT_TRUE(rel.created);
  // Creating the devices sends no events, and since the setup ioctl worked, no setup record is
  // written either.
  EXPECT_TRUE(rel.written.empty());
}

// udev calls absolute X/Y plus a mouse button an absolute mouse only without pen, finger,
// touch and direct-input bits; with any of them the desktop would take it for a tablet,
// touchpad or touchscreen and not move the pointer with it.
TEST(UinputDevices, TheAbsolutePointerIsRangedToTheScreenAndLooksLikeAMouse) {
  FakeKernel kernel;
  std::string error;
  auto sink = UinputOutputSink::Create(Options(), error, kernel);
  ASSERT_NE(sink, nullptr) << error;

  const FakeKernel::Device& abs = kernel.devices[1];
  EXPECT_EQ(abs.evbits, (std::set<int>{EV_KEY, EV_ABS}));
  EXPECT_EQ(abs.absbits, (std::set<int>{ABS_X, ABS_Y}));
  // The maximum is inclusive: a screen 1024 wide has columns 0 to 1023, and 768 rows end at 767.
  EXPECT_EQ(abs.ranges.at(ABS_X), (std::pair{0, 1023}));
  EXPECT_EQ(abs.ranges.at(ABS_Y), (std::pair{0, 767}));
  EXPECT_TRUE(abs.keybits.contains(BTN_LEFT));
  for (int code : {BTN_TOOL_PEN, BTN_STYLUS, BTN_TOOL_FINGER, BTN_TOUCH}) {
    EXPECT_FALSE(abs.keybits.contains(code)) << code;
  }
  EXPECT_TRUE(abs.props.contains(INPUT_PROP_POINTER));
  EXPECT_FALSE(abs.props.contains(INPUT_PROP_DIRECT));
  EXPECT_EQ(abs.name, "Quillaro virtual absolute pointer");
  EXPECT_TRUE(abs.created);

  // Destroying the sink removes both devices. The fake is declared before the sink, so it is still
  // alive when the sink calls it, and its records can be checked afterwards.
  sink.reset();
  for (const auto& d : kernel.devices) {
    EXPECT_TRUE(d.destroyed);
    EXPECT_TRUE(d.closed);
  }
}

TEST(UinputDevices, KernelsWithoutTheSetupIoctlGetTheSetupRecord) {
  FakeKernel kernel;
  kernel.failRequest = UI_DEV_SETUP;
  kernel.failErrno = EINVAL;
  // Only the absolute pointer loses the ioctl. It is the device with axis ranges, so its fallback
  // has more to carry over.
  kernel.failOnDevice = 1;
  std::string error;
  auto sink = UinputOutputSink::Create(Options(), error, kernel);
  ASSERT_NE(sink, nullptr) << error;

  const FakeKernel::Device& abs = kernel.devices[1];
  // The fallback writes exactly one record and nothing else to the descriptor.
  ASSERT_EQ(abs.written.size(), sizeof(uinput_user_dev));
  uinput_user_dev legacy{};
  // Copied out because the byte buffer holds no uinput_user_dev object that could be read in
  // place.
  std::memcpy(&legacy, abs.written.data(), sizeof(legacy));
  EXPECT_STREQ(legacy.name, "Quillaro virtual absolute pointer");
  EXPECT_EQ(legacy.id.bustype, BUS_VIRTUAL);
  EXPECT_EQ(legacy.absmin[ABS_X], 0);
  EXPECT_EQ(legacy.absmax[ABS_X], 1023);
  EXPECT_EQ(legacy.absmax[ABS_Y], 767);
  // The ranges travel inside the written record, so UI_ABS_SETUP is not used on this path.
  EXPECT_TRUE(abs.ranges.empty());
  EXPECT_TRUE(abs.created);
}

TEST(UinputDevices, AFailedOpenNamesTheFixAndTouchesNothing) {
  // Each message must contain all of mentions and none of absent. The usermod advice depends on
  // the node's group: it appears for "input", but not when the group is root or unknown (empty).
  // An errno without advice of its own, such as EBUSY, falls back to the system's error text.
  const struct {
    int errnum;
    std::string group;
    std::vector<std::string> mentions;
    std::vector<std::string> absent;
  } cases[] = {
      {ENOENT, "input", {"/dev/uinput", "sudo modprobe uinput", "modules-load.d"}, {"udev"}},
      {EACCES,
       "input",
       {"no permission", "/dev/uinput", "package quillaro-uinput",
        "sudo apt install quillaro-uinput", kUdevRuleName, "QUILLARO_INSTALL_UDEV_RULE",
        "/etc/udev/rules.d/", "udevadm", "log out and in again", "\"input\"",
        "sudo usermod -aG input $USER"},
       {}},
      {EPERM, "root", {"no permission", "quillaro-uinput", kUdevRuleName}, {"usermod", "\"root\""}},
      {EACCES, "", {"quillaro-uinput", kUdevRuleName}, {"usermod"}},
      {EBUSY, "input", {"cannot open /dev/uinput", std::strerror(EBUSY)}, {"udev", "modprobe"}},
  };
  for (const auto& c : cases) {
    FakeKernel kernel;
    kernel.openErrno = c.errnum;
    kernel.group = c.group;
    std::string error;
    auto sink = UinputOutputSink::Create(Options(), error, kernel);
    EXPECT_EQ(sink, nullptr);
    for (const auto& m : c.mentions) {
      EXPECT_NE(error.find(m), std::string::npos) << c.errnum << ": " << m << "\n" << error;
    }
    for (const auto& m : c.absent) {
      EXPECT_EQ(error.find(m), std::string::npos) << c.errnum << ": " << m << "\n" << error;
    }
    EXPECT_EQ(kernel.ioctlCalls, 0);
    EXPECT_TRUE(kernel.devices.empty());
  }
}

TEST(UinputDevices, ASetupFailureLeavesNoDeviceBehind) {
  // These are steps of setting up the absolute pointer, the second device. UI_SET_RELBIT is not
  // among them because that device declares no relative axes.
  const unsigned long requests[] = {UI_SET_EVBIT, UI_SET_KEYBIT, UI_SET_ABSBIT,
                                    UI_ABS_SETUP, UI_DEV_SETUP,  UI_DEV_CREATE};
  for (unsigned long request : requests) {
    FakeKernel kernel;
    kernel.failRequest = request;
    kernel.failErrno = EIO;  // not the old-kernel case, so no fallback
    kernel.failOnDevice = 1;
    std::string error;
    auto sink = UinputOutputSink::Create(Options(), error, kernel);
    EXPECT_EQ(sink, nullptr) << request;
    EXPECT_NE(error.find("failed"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
    ASSERT_EQ(kernel.devices.size(), 2u);
    EXPECT_TRUE(kernel.devices[0].destroyed);  // the first device went away again
    EXPECT_TRUE(kernel.devices[0].closed);
    // The second device never came into being, so there is nothing to destroy, but its descriptor
    // was open and must still be closed.
    EXPECT_FALSE(kernel.devices[1].created);
    EXPECT_FALSE(kernel.devices[1].destroyed);
    EXPECT_TRUE(kernel.devices[1].closed);
    // With EIO the setup record must not be tried; only EINVAL from UI_DEV_SETUP leads to that
    // path.
    EXPECT_TRUE(kernel.devices[1].written.empty());
  }
}

// Owns a fresh directory for one test and removes it with its contents on destruction, also when
// an assertion returns early.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillaro-uinput-XXXXXX");
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // string then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code reports failure without a filesystem exception, which must
    // not leave a destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(UinputDevices, AMissingDeviceNodeIsReportedWithTheModuleFix) {
  TempDir dir;
  const std::string path = dir.path() / "uinput";
  std::string error;
  // No fake is passed, so this goes through the default system and really tries to open the path.
  auto sink = UinputOutputSink::Create(Options(path), error);
  EXPECT_EQ(sink, nullptr);
  EXPECT_NE(error.find("cannot open " + path), std::string::npos) << error;
  EXPECT_NE(error.find("modprobe uinput"), std::string::npos) << error;
  // The open must not create the missing node as a plain file.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A file that is no uinput node, made unwritable. As root the open succeeds and the first
// ioctl fails; as another user the open fails with the permission message. Either way the
// file stays as it was.
TEST(UinputDevices, AFileThatIsNoUinputNodeStaysUntouched) {
  TempDir dir;
  const std::string path = dir.path() / "uinput";
  // The temporary stream creates the empty file and closes it at the end of this statement.
  std::ofstream(path).flush();
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  std::string error;
  auto sink = UinputOutputSink::Create(Options(path), error);
  EXPECT_EQ(sink, nullptr);
  // Root bypasses the permission bits, so mode 0 stops only other users at the open.
  if (::geteuid() == 0) {
    EXPECT_NE(error.find("is it the kernel's uinput device?"), std::string::npos) << error;
  } else {
    EXPECT_NE(error.find(kUdevRuleName), std::string::npos) << error;
  }
  EXPECT_NE(error.find(path), std::string::npos) << error;
  // A setup record written to the wrong file would show up as a size above zero.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// Only where the machine has a usable uinput node (not in containers or CI).
TEST(UinputDevices, RealDevicesAreCreatedAndRemoved) {
  if (::access(kDefaultUinputPath, W_OK) != 0) GTEST_SKIP() << "no writable /dev/uinput";
  std::string error;
  auto sink = UinputOutputSink::Create(Options(), error);
  ASSERT_NE(sink, nullptr) << error;
  EXPECT_EQ(sink->LastWriteError(), 0);
}

}  // namespace
}  // namespace quillaro
