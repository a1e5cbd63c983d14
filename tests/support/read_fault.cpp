// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// An injected read failure for the tests of hostile settings files. While the environment
// variable QUILLARO_FAIL_READ names a file (its last path component), every read() of a
// descriptor open on such a file fails with EIO; all other reads go through. Linked into a
// test executable, or preloaded (LD_PRELOAD) into the real program.
//
// And a full disk where no small file system can be mounted: while QUILLARO_FAIL_WRITE
// names a folder (an absolute path without a trailing slash), every write() of a
// descriptor open on a file inside it fails with ENOSPC.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The path of the file open on fd; false when it has none.
bool OpenPath(int fd, char (&target)[PATH_MAX]) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  return true;
}

}  // namespace

extern "C" {

// Lets a test see whether the failure can be injected.
__attribute__((visibility("default"))) int quillaro_read_fault_present = 1;

__attribute__((visibility("default"))) ssize_t read(int fd, void* buffer, size_t size) {
  using ReadFn = ssize_t (*)(int, void*, size_t);
  static const ReadFn next = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
  const char* failing = std::getenv("QUILLARO_FAIL_READ");
  if (failing != nullptr && failing[0] != '\0') {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length > 0) {
      target[length] = '\0';
      const char* slash = std::strrchr(target, '/');
      if (std::strcmp(slash != nullptr ? slash + 1 : target, failing) == 0) {
        errno = EIO;
        return -1;
      }
    }
  }
  return next(fd, buffer, size);
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* buffer, size_t size) {
  using WriteFn = ssize_t (*)(int, const void*, size_t);
  static const WriteFn next = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  const char* full = std::getenv("QUILLARO_FAIL_WRITE");
  if (full != nullptr && full[0] == '/') {
    char target[PATH_MAX];
    const std::size_t length = std::strlen(full);
    if (OpenPath(fd, target) && std::strncmp(target, full, length) == 0 && target[length] == '/') {
      errno = ENOSPC;
      return -1;
    }
  }
  return next(fd, buffer, size);
}

}  // extern "C"
