// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/uinput/uinput_device.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillaro {

// Creates a virtual input device through the kernel's uinput node and removes it again when its
// object is destroyed. Create opens the node, enables the event types and codes, hands over the
// identity and axis ranges, and only then asks for the device, since the kernel takes these
// settings only before creation. Every system call in it goes through the UinputSystem passed in.
// A failure returns a null device with a message for the user, built from errno; a success moves
// the descriptor into the UinputDevice, whose destructor closes it.
int UinputSystem::Open(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

int UinputSystem::Ioctl(int fd, unsigned long request, std::uintptr_t arg) {
  return ::ioctl(fd, request, arg);
}

long UinputSystem::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int UinputSystem::Close(int fd) {
  return ::close(fd);
}

// An empty result means the group could not be found out; OpenFailureMessage then leaves out its
// advice about joining a group.
std::string UinputSystem::GroupOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::vector<char> buffer(4096);
  struct group entry {};
  struct group* found = nullptr;
  // getgrgid_r also returns 0 when the id has no entry, with found left null, so both are checked.
  if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->gr_name == nullptr) {
    return {};
  }
  // Copies the name into the returned string before the buffer that holds it goes away.
  return found->gr_name;
}

UinputSystem& RealUinputSystem() {
  static UinputSystem system;
  return system;
}

// The errno picks the advice: no device behind the path leads to loading the module, a refusal to
// the udev rule, anything else to the bare reason. The group matters only for a refusal.
std::string OpenFailureMessage(const std::string& path, int errnum, const std::string& group) {
  const std::string reason = std::strerror(errnum);
  if (errnum == ENOENT || errnum == ENODEV || errnum == ENXIO) {
    return "cannot open " + path + ": " + reason +
           ". The kernel's uinput module is not loaded: load it with \"sudo modprobe uinput\""
           " and, to load it at every start, put the line \"uinput\" into"
           " /etc/modules-load.d/uinput.conf.";
  }
  if (errnum == EACCES || errnum == EPERM) {
    std::string message =
        "no permission to open " + path + " (" + reason +
        "). To give the user logged in at this computer access, install the package " +
        kUdevRulePackage + " (\"sudo apt install " + kUdevRulePackage +
        "\"). With Quillaro built from source, install its udev rule " + kUdevRuleName +
        " instead (configure with -DQUILLARO_INSTALL_UDEV_RULE=ON and run \"cmake --install\","
        " or copy resources/udev/" +
        kUdevRuleName +
        " to /etc/udev/rules.d/) and run \"sudo udevadm control --reload-rules && sudo udevadm"
        " trigger\". Then log out and in again.";
    // Joining root's group is never suggested. For a node owned by "input" the text adds "sudo
    // usermod -aG input $USER".
    if (!group.empty() && group != "root") {
      message += " Or add your user to the group \"" + group + "\" that owns " + path +
                 " (\"sudo usermod -aG " + group + " $USER\") and log out and in again.";
    }
    return message;
  }
  return "cannot open " + path + ": " + reason + ".";
}

namespace {

// Covers a path that opens but rejects a later step, as an ordinary file does with its first
// uinput ioctl.
std::string SetupFailureMessage(const std::string& path, const char* step, int errnum) {
  return "cannot set up a virtual input device through " + path + ": " + step + " failed (" +
         std::strerror(errnum) + "); is it the kernel's uinput device?";
}

}  // namespace

UinputDevice::Result UinputDevice::Create(const DeviceDescription& device, const std::string& path,
                                          UinputSystem& system) {
  const int fd = system.Open(path);
  if (fd < 0) {
    // Saved at once, because the GroupOf lookup below can overwrite errno.
    const int errnum = errno;
    const bool denied = errnum == EACCES || errnum == EPERM;
    return {nullptr, OpenFailureMessage(path, errnum, denied ? system.GroupOf(path) : "")};
  }
  // Every failure after the open leaves through here, so the descriptor is closed once. errno is
  // read before Close can change it, which means a caller must not disturb it first.
  auto fail = [&](const char* step) {
    const int errnum = errno;
    system.Close(fd);
    return Result{nullptr, SetupFailureMessage(path, step, errnum)};
  };
  // These requests take the number itself as their argument, not a pointer to it.
  auto set = [&](unsigned long request, int value) {
    return system.Ioctl(fd, request, static_cast<std::uintptr_t>(value)) == 0;
  };

  // The kernel drops events whose type or code was not enabled, so both the type bit and each code
  // bit are set.
  if (!device.keys.empty()) {
    if (!set(UI_SET_EVBIT, EV_KEY)) return fail("UI_SET_EVBIT");
    for (int code : device.keys) {
      if (!set(UI_SET_KEYBIT, code)) return fail("UI_SET_KEYBIT");
    }
  }
  if (!device.rels.empty()) {
    if (!set(UI_SET_EVBIT, EV_REL)) return fail("UI_SET_EVBIT");
    for (int code : device.rels) {
      if (!set(UI_SET_RELBIT, code)) return fail("UI_SET_RELBIT");
    }
  }
  // Only enables the axes; their ranges follow with the device setup below.
  if (!device.abs.empty()) {
    if (!set(UI_SET_EVBIT, EV_ABS)) return fail("UI_SET_EVBIT");
    for (const AbsAxis& axis : device.abs) {
      if (!set(UI_SET_ABSBIT, axis.code)) return fail("UI_SET_ABSBIT");
    }
  }
  for (int prop : device.props) {
    if (!set(UI_SET_PROPBIT, prop)) return fail("UI_SET_PROPBIT");
  }

  const input_id id{device.bustype, device.vendor, device.product, device.version};
  uinput_setup setup{};
  setup.id = id;
  // Copies at most one byte less than the field into a zeroed struct, so a long name is cut but
  // still ends in a null.
  std::strncpy(setup.name, device.name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
  if (system.Ioctl(fd, UI_DEV_SETUP, reinterpret_cast<std::uintptr_t>(&setup)) == 0) {
    for (const AbsAxis& axis : device.abs) {
      uinput_abs_setup abs{};
      abs.code = static_cast<__u16>(axis.code);
      abs.absinfo.minimum = axis.minimum;
      abs.absinfo.maximum = axis.maximum;
      if (system.Ioctl(fd, UI_ABS_SETUP, reinterpret_cast<std::uintptr_t>(&abs)) != 0) {
        return fail("UI_ABS_SETUP");
      }
    }
  } else if (errno == EINVAL || errno == ENOTTY) {
    // Kernels before 4.5 take the whole setup as one record written to the node.
    uinput_user_dev legacy{};
    legacy.id = id;
    std::strncpy(legacy.name, device.name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
    for (const AbsAxis& axis : device.abs) {
      // The code indexes the record's fixed arrays, so one outside 0..ABS_CNT-1 must not get
      // through.
      if (axis.code < 0 || axis.code >= ABS_CNT) continue;
      legacy.absmin[axis.code] = axis.minimum;
      legacy.absmax[axis.code] = axis.maximum;
    }
    long written = 0;
    do {
      written = system.Write(fd, &legacy, sizeof(legacy));
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<long>(sizeof(legacy))) {
      // A short write sets no errno, and fail reads it for the message.
      if (written >= 0) errno = EIO;
      return fail("writing the device setup");
    }
  } else {
    return fail("UI_DEV_SETUP");
  }

  // Must come last: from here on the device is visible to the system with what was declared above.
  if (system.Ioctl(fd, UI_DEV_CREATE, 0) != 0) return fail("UI_DEV_CREATE");
  return {std::unique_ptr<UinputDevice>(new UinputDevice(fd, system)), {}};
}

// The destroy request needs the descriptor still open, so it goes before the close.
UinputDevice::~UinputDevice() {
  system_.Ioctl(fd_, UI_DEV_DESTROY, 0);
  system_.Close(fd_);
}

}  // namespace quillaro
