// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/device_wait.h"

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace quillaro {

namespace {

constexpr std::uint32_t kFolderEvents =
    IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kParentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

std::string ParentOf(const std::string& folder) {
  const std::size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return folder.substr(0, slash);
}

// The time from now to `deadline` for ppoll, to the nanosecond (a tick is due at its
// deadline, not at the next whole millisecond); null for no deadline.
const timespec* PollTimeout(std::optional<ControllerWait::TimePoint> deadline, timespec& left) {
  if (!deadline) return nullptr;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      *deadline - std::chrono::steady_clock::now())
                      .count();
  const long long clamped = std::max<long long>(ns, 0);
  left.tv_sec = static_cast<time_t>(clamped / 1000000000);
  left.tv_nsec = static_cast<long>(clamped % 1000000000);
  return &left;
}

}  // namespace

DeviceWait::DeviceWait(std::string folder, std::chrono::milliseconds settle)
    : folder_(std::move(folder)), settle_(settle) {}

DeviceWait::~DeviceWait() {
  Stop();
}

void DeviceWait::Start() {
  if (wake_ < 0) wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (notify_ < 0) {
    notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    WatchFolder();
  }
}

void DeviceWait::Stop() {
  CloseDevice();
  for (int* fd : {&notify_, &wake_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  watch_ = -1;
}

void DeviceWait::WatchFolder() {
  if (notify_ < 0) return;
  const int folder = inotify_add_watch(notify_, folder_.c_str(), kFolderEvents);
  if (folder >= 0) {
    if (watchingParent_ && watch_ >= 0 && watch_ != folder) inotify_rm_watch(notify_, watch_);
    watch_ = folder;
    watchingParent_ = false;
    return;
  }
  if (watchingParent_ && watch_ >= 0) return;  // still missing: the parent is watched
  // Not there (yet): its parent says when it appears.
  watch_ = inotify_add_watch(notify_, ParentOf(folder_).c_str(), kParentEvents);
  watchingParent_ = watch_ >= 0;
}

bool DeviceWait::ReadNotices() {
  if (notify_ < 0) return false;
  bool changed = false;
  bool rewatch = false;
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t got = read(notify_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        changed = true;
        continue;
      }
      if (event->wd != watch_) continue;
      if (watchingParent_) {
        // Something appeared beside the folder: perhaps the folder itself.
        rewatch = true;
        continue;
      }
      changed = true;
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) rewatch = true;
    }
  }
  if (rewatch) {
    const bool wasParent = watchingParent_;
    WatchFolder();
    if (wasParent && !watchingParent_) changed = true;  // the folder is there now
  }
  if (changed) settleUntil_ = std::chrono::steady_clock::now() + settle_;
  return changed;
}

void DeviceWait::WatchDevice(const std::string& node) {
  CloseDevice();
  if (node.empty()) return;
  device_ = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (device_ < 0) return;
  // A second descriptor that the kernel tells of key events only: a stick that moves
  // wakes no one between ticks (the kernel drops a report that the mask leaves empty).
  keys_ = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (keys_ < 0) return;
  std::array<unsigned char, (EV_CNT + 7) / 8> types{};
  types[EV_KEY / 8] = static_cast<unsigned char>(1u << (EV_KEY % 8));
  input_mask mask{};
  mask.type = EV_CNT;  // a mask of the event types themselves
  mask.codes_size = static_cast<__u32>(types.size());
  mask.codes_ptr = reinterpret_cast<std::uintptr_t>(types.data());
  if (ioctl(keys_, EVIOCSMASK, &mask) != 0) {
    close(keys_);  // an older kernel, or not an event device: edges wait on every input
    keys_ = -1;
  }
}

void DeviceWait::CloseDevice() {
  for (int* fd : {&device_, &keys_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void DeviceWait::Drain() {
  for (int* fd : {&keys_, &device_}) {
    std::array<char, 4096> buffer;
    while (*fd >= 0) {
      const ssize_t got = read(*fd, buffer.data(), buffer.size());
      if (got > 0) continue;
      if (got < 0 && errno == EINTR) continue;
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        CloseDevice();  // gone
        return;
      }
      break;
    }
  }
}

void DeviceWait::Wait(Until until, std::optional<TimePoint> deadline) {
  if (wake_ < 0) {
    // Nothing could end the wait early, not even a stop: never sleep longer than a tick.
    const TimePoint soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    deadline = deadline ? std::min(*deadline, soon) : soon;
  }
  const bool folder = until == Until::kArrival || until == Until::kInput;
  if (folder) {
    // Notices that came while the engine ticked; and, while a change in the folder may
    // still be on its way to SDL, no sleeping for arrivals or input at all.
    if (ReadNotices() || std::chrono::steady_clock::now() < settleUntil_) return;
  }
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  const auto add = [&](int fd) {
    if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
  };
  add(wake_);
  if (folder) add(notify_);
  if (until == Until::kInput) add(device_);
  if (until == Until::kEdge) add(keys_ >= 0 ? keys_ : device_);

  timespec left{};
  const int ready = ppoll(fds.data(), count, PollTimeout(deadline, left), nullptr);
  if (ready <= 0) return;  // the deadline, or a signal
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    if (fds[i].fd == wake_) {
      std::uint64_t value = 0;
      [[maybe_unused]] const ssize_t got = read(wake_, &value, sizeof value);
    } else if (fds[i].fd == notify_) {
      ReadNotices();
    } else if ((fds[i].fd == device_ || fds[i].fd == keys_) &&
               (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      CloseDevice();  // the controller is gone; the next read says so
    }
  }
}

void DeviceWait::Wake() {
  if (wake_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

}  // namespace quillaro
