// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/x11/x11_guardian.h"

#include <X11/X.h>
#include <X11/Xproto.h>
#include <X11/extensions/xtestproto.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace quillaro {

namespace {

constexpr unsigned kKeyCount = 256;
constexpr unsigned kButtonCount = 64;
constexpr int kRoundTripTimeoutMs = 2000;
constexpr auto kExitWait = std::chrono::seconds(2);

// What this process holds, in memory shared with the guardian. Lock-free atomics work
// across processes on a shared mapping.
struct HeldState {
  std::atomic<std::uint64_t> keys[kKeyCount / 64];
  std::atomic<std::uint64_t> buttons;
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

void Mark(std::atomic<std::uint64_t>& word, unsigned bit, bool held) {
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  if (held) {
    word.fetch_or(mask, std::memory_order_release);
  } else {
    word.fetch_and(~mask, std::memory_order_release);
  }
}

// --- The guardian process. Everything below runs in a child forked from a process that
// may have many threads, so it uses only async-signal-safe calls: no allocation, no lock.

void WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void FakeRelease(int xfd, std::uint8_t opcode, std::uint8_t type, unsigned detail) {
  xXTestFakeInputReq request;
  std::memset(&request, 0, sizeof request);
  request.reqType = opcode;
  request.xtReqType = X_XTestFakeInput;
  request.length = sz_xXTestFakeInputReq / 4;
  request.type = type;
  request.detail = static_cast<std::uint8_t>(detail);
  request.time = CurrentTime;
  request.root = None;
  WriteAll(xfd, &request, sz_xXTestFakeInputReq);
}

// Waits until the server has handled everything sent: the reply to GetInputFocus comes
// after the requests before it have been processed.
void RoundTrip(int xfd) {
  xReq request;
  std::memset(&request, 0, sizeof request);
  request.reqType = X_GetInputFocus;
  request.length = 1;
  WriteAll(xfd, &request, sz_xReq);
  unsigned char packet[32];
  std::size_t have = 0;
  for (;;) {
    pollfd wait{xfd, POLLIN, 0};
    if (::poll(&wait, 1, kRoundTripTimeoutMs) <= 0) return;
    const ssize_t n = ::read(xfd, packet + have, sizeof packet - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    have += static_cast<std::size_t>(n);
    if (have < sizeof packet) continue;
    if (packet[0] == X_Reply) return;
    have = 0;  // an error or an event: 32 bytes each here, nothing else is expected
  }
}

void CloseAllBut(int a, int b) {
  if (a > b) std::swap(a, b);
  if (a > 0) ::close_range(0, static_cast<unsigned>(a - 1), 0);
  if (b > a + 1) ::close_range(static_cast<unsigned>(a + 1), static_cast<unsigned>(b - 1), 0);
  ::close_range(static_cast<unsigned>(b + 1), ~0U, 0);
  // Standard streams that lead nowhere, so that nothing can write to the parent's.
  for (int fd = 0; fd < 3; ++fd) {
    if (fd != a && fd != b) ::open("/dev/null", O_RDWR);
  }
}

[[noreturn]] void GuardianMain(int channel, int xfd, std::uint8_t opcode, const HeldState* held) {
  // Out of the program's session and process group: a terminal's hang-up or interrupt
  // reaches the program, not the guardian.
  ::setsid();
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGTSTP,
                     SIGTTIN, SIGTTOU, SIGVTALRM, SIGXCPU, SIGPWR}) {
    ::sigaction(signal, &ignore, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::prctl(PR_SET_NAME, "quillaro-guard", 0, 0, 0);
  CloseAllBut(channel, xfd);

  // Nothing is ever written to the channel: it only closes, when the program has ended.
  char ignored[16];
  for (;;) {
    const ssize_t n = ::read(channel, ignored, sizeof ignored);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
  }

  bool any = false;
  for (unsigned word = 0; word < kKeyCount / 64; ++word) {
    const std::uint64_t bits = held->keys[word].load(std::memory_order_acquire);
    for (unsigned bit = 0; bit < 64; ++bit) {
      if ((bits >> bit) & 1) {
        FakeRelease(xfd, opcode, KeyRelease, word * 64 + bit);
        any = true;
      }
    }
  }
  const std::uint64_t buttons = held->buttons.load(std::memory_order_acquire);
  for (unsigned bit = 1; bit < kButtonCount; ++bit) {
    if ((buttons >> bit) & 1) {
      FakeRelease(xfd, opcode, ButtonRelease, bit);
      any = true;
    }
  }
  if (any) RoundTrip(xfd);
  ::_exit(0);
}

}  // namespace

struct X11Guardian::Impl {
  xcb_connection_t* connection = nullptr;
  HeldState* held = nullptr;
  int channel = -1;  // the writing end; only this process's end closes it
  pid_t pid = -1;
  std::bitset<kKeyCount> keysReleased;  // sent up, not yet known to be written
  std::bitset<kButtonCount> buttonsReleased;

  ~Impl() {
    if (channel >= 0) ::close(channel);
    if (pid > 0) {
      // The guardian exits at once when nothing is held; it is not left behind if not.
      const auto deadline = std::chrono::steady_clock::now() + kExitWait;
      while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
          ::kill(pid, SIGKILL);
          ::waitpid(pid, nullptr, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    // Only now: disconnecting shuts the socket down for the guardian too.
    if (connection != nullptr) xcb_disconnect(connection);
    if (held != nullptr) ::munmap(held, sizeof(HeldState));
  }
};

std::unique_ptr<X11Guardian> X11Guardian::Start(const char* displayName, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->connection = xcb_connect(displayName, nullptr);
  if (xcb_connection_has_error(impl->connection) != 0) {
    error = "the guardian cannot connect to the X display";
    return nullptr;
  }
  static constexpr char kXTest[] = "XTEST";
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
      impl->connection, xcb_query_extension(impl->connection, sizeof kXTest - 1, kXTest), nullptr);
  const bool present = reply != nullptr && reply->present != 0;
  const std::uint8_t opcode = present ? reply->major_opcode : 0;
  std::free(reply);
  if (!present) {
    error = "the guardian finds no XTEST extension on the X display";
    return nullptr;
  }

  void* shared =
      ::mmap(nullptr, sizeof(HeldState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    error = std::string("the guardian cannot share memory: ") + std::strerror(errno);
    return nullptr;
  }
  impl->held = new (shared) HeldState{};

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("the guardian cannot create its channel: ") + std::strerror(errno);
    return nullptr;
  }
  const int xfd = xcb_get_file_descriptor(impl->connection);
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("the guardian cannot start: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return nullptr;
  }
  if (pid == 0) GuardianMain(fds[0], xfd, opcode, impl->held);
  ::close(fds[0]);
  impl->channel = fds[1];
  impl->pid = pid;
  return std::unique_ptr<X11Guardian>(new X11Guardian(std::move(impl)));
}

X11Guardian::X11Guardian(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Guardian::~X11Guardian() = default;

void X11Guardian::KeyDown(unsigned keycode) {
  if (keycode >= kKeyCount) return;
  impl_->keysReleased.reset(keycode);
  Mark(impl_->held->keys[keycode / 64], keycode, true);
}

void X11Guardian::ButtonDown(unsigned button) {
  if (button >= kButtonCount) return;
  impl_->buttonsReleased.reset(button);
  Mark(impl_->held->buttons, button, true);
}

void X11Guardian::KeyUp(unsigned keycode) {
  if (keycode < kKeyCount) impl_->keysReleased.set(keycode);
}

void X11Guardian::ButtonUp(unsigned button) {
  if (button < kButtonCount) impl_->buttonsReleased.set(button);
}

void X11Guardian::Sent() {
  if (impl_->keysReleased.none() && impl_->buttonsReleased.none()) return;
  for (unsigned k = 0; k < kKeyCount; ++k) {
    if (impl_->keysReleased.test(k)) Mark(impl_->held->keys[k / 64], k, false);
  }
  for (unsigned b = 0; b < kButtonCount; ++b) {
    if (impl_->buttonsReleased.test(b)) Mark(impl_->held->buttons, b, false);
  }
  impl_->keysReleased.reset();
  impl_->buttonsReleased.reset();
}

pid_t X11Guardian::GuardianPid() const {
  return impl_->pid;
}

}  // namespace quillaro
