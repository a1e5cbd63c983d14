// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "hostile_entry.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

// Defined by read_fault.cpp when it is linked in.
extern "C" __attribute__((weak)) int quillaro_read_fault_present;

namespace quillaro::test_support {

namespace fs = std::filesystem;

// Puts awkward entries at a path and describes what stands there, so that a test can compare the
// description before and after the program has run. Two kinds need more than the entry: the read
// error appears only once FailReadsOf has named the file to the injected read(), and mode 0200
// stops only a process without root's rights, which RunAsNobody can supply.
const std::vector<Hostile>& AllHostile() {
  static const std::vector<Hostile> all = {Hostile::kFolder,  Hostile::kFifo,
                                           Hostile::kDevZero, Hostile::kOversized,
                                           Hostile::kIoError, Hostile::kWriteOnly};
  return all;
}

const char* HostileName(Hostile kind) {
  switch (kind) {
    case Hostile::kFolder:
      return "folder";
    case Hostile::kFifo:
      return "FIFO";
    case Hostile::kDevZero:
      return "symlink to /dev/zero";
    case Hostile::kOversized:
      return "oversized file";
    case Hostile::kIoError:
      return "read error (EIO)";
    case Hostile::kWriteOnly:
      return "mode 0200";
  }
  return "?";
}

void MakeHostile(Hostile kind, const fs::path& path, const std::string& content) {
  std::error_code ec;
  // Removes a symbolic link itself, not its target, so an earlier link to /dev/zero can be
  // replaced.
  fs::remove_all(path, ec);
  fs::create_directories(path.parent_path(), ec);
  switch (kind) {
    case Hostile::kFolder:
      fs::create_directory(path, ec);
      return;
    case Hostile::kFifo:
      ::mkfifo(path.c_str(), 0644);
      return;
    case Hostile::kDevZero:
      fs::create_symlink("/dev/zero", path, ec);
      return;
    case Hostile::kOversized: {
      std::ofstream out(path, std::ios::binary);
      out << content << "\n; padding\n";
      // The padding alone is 1,048,577 bytes, one more than 1 MiB, whatever the length of the
      // content.
      out << std::string((std::size_t{1} << 20) + 1, ';') << "\n";
      return;
    }
    case Hostile::kIoError:
    case Hostile::kWriteOnly:
      std::ofstream(path, std::ios::binary) << content;
      // The temporary stream above is closed at the end of its statement, so the content is
      // written before the mode changes.
      if (kind == Hostile::kWriteOnly) ::chmod(path.c_str(), 0200);
      return;
  }
}

std::string Fingerprint(const fs::path& path) {
  struct stat info {};
  // lstat describes a link instead of following it. Only regular files are opened below, since
  // opening a FIFO without a writer would block.
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  std::ostringstream out;
  out << "mode " << std::oct << info.st_mode << std::dec << " size " << info.st_size;
  if (S_ISLNK(info.st_mode)) {
    std::error_code ec;
    out << " -> " << fs::read_symlink(path, ec).string();
  } else if (S_ISREG(info.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    out << " bytes " << in.rdbuf();
  }
  return out.str();
}

bool ReadFaultPresent() {
  // A weak symbol that nothing defines has a null address, which covers linking; dlsym also finds
  // a preloaded library.
  return &quillaro_read_fault_present != nullptr ||
         ::dlsym(RTLD_DEFAULT, "quillaro_read_fault_present") != nullptr;
}

void FailReadsOf(const std::string& fileName) {
  if (fileName.empty()) {
    ::unsetenv("QUILLARO_FAIL_READ");
  } else {
    ::setenv("QUILLARO_FAIL_READ", fileName.c_str(), 1);
  }
}

bool PermissionsApply() {
  return ::geteuid() != 0;
}

}  // namespace quillaro::test_support

#include <sys/wait.h>

namespace quillaro::test_support {

int RunAsNobody(const fs::path& tree, int (*body)(void*), void* context) {
  constexpr uid_t kNobody = 65534;
  std::error_code ec;
  bool given = ::lchown(tree.c_str(), kNobody, kNobody) == 0;
  for (auto it = fs::recursive_directory_iterator(tree, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // lchown changes links and not their targets. The call stands before "given" so that one
    // failure does not skip the remaining entries.
    given = ::lchown(it->path().c_str(), kNobody, kNobody) == 0 && given;
  }
  if (!given) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    ::_exit(body(context));
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  // Only the low eight bits of the body's result survive: 256 comes back as 0.
  return WEXITSTATUS(status);
}

}  // namespace quillaro::test_support
