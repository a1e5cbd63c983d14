// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/replay/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

#include "platform/replay/replay_line.h"
#include "settings/path_text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quillaro {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

ReplayFrame ReplayFrame::Initial() {
  ReplayFrame frame;
  // A zeroed hat would read as pointing up, so the hats are centred explicitly.
  frame.state.rgdwPOV.fill(kPovCentred);
  return frame;
}

// Where the bytes come from: a file read in chunks, or a text already in memory.
class ReplayReader::Source {
 public:
  Source() = default;
  // Not copyable: the object owns fd_, and data_ may point into its own buffer_.
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() { CloseFile(); }

  bool OpenFile(const std::string& path, std::string& error) {
#ifdef _WIN32
    const std::filesystem::path native = Utf8ToPath(path);
    struct _stat64 before {};
    // A failed stat is not reported here; the open below then fails and gives the reason.
    if (_wstat64(native.c_str(), &before) == 0 && !Regular(before.st_mode, path, error)) {
      return false;
    }
    // Binary, because text mode would translate line ends and stop at a Ctrl+Z byte.
    fd_ = _wopen(native.c_str(), _O_RDONLY | _O_BINARY);
#else
    // Refused before it is opened, since opening a FIFO or a device can block or act.
    struct stat before {};
    if (stat(path.c_str(), &before) == 0 && !Regular(before.st_mode, path, error)) return false;
    // Non-blocking in case a FIFO took the file's place since: a regular file reads the same.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
#endif
    if (fd_ < 0) {
      error = path + ": cannot open the file: " + std::strerror(errno);
      return false;
    }
    // Checked again on the open descriptor, since the path may have come to name something else.
    // The identity taken here is what Rewind compares against.
    if (!Identity(identity_) || !Regular(identity_.mode, path, error)) {
      // Regular writes its own message, so an empty error means that Identity failed and errno
      // holds the reason. This needs error to be empty on entry, which ReplayReader::Open sees to.
      if (error.empty()) error = path + ": cannot read the file: " + std::strerror(errno);
      CloseFile();
      return false;
    }
    buffer_.resize(kReadChunk);
    data_ = buffer_.data();
    return true;
  }

  // The text is not copied, so its bytes must outlive the reading. eof_ is set from the start
  // because no further chunk follows; AtEof still waits until everything is consumed.
  void OpenText(std::string_view text) {
    data_ = text.data();
    begin_ = 0;
    end_ = text.size();
    eof_ = true;
  }

  // The unread bytes of the current chunk.
  std::string_view Unread() const {
    return {data_ + begin_, end_ - begin_};
  }
  void Consume(std::size_t n) {
    begin_ += n;
  }
  bool AtEof() const {
    return eof_ && begin_ == end_;
  }

  // Reads the next chunk once the current one is used up. false with `error` on a read
  // error; at the end of the file it returns true and AtEof() holds.
  bool Fill(const std::string& name, std::string& error) {
    // For a text, or with no file open, there is nothing to add: the position stays and only eof_
    // is set.
    if (eof_ || fd_ < 0) {
      eof_ = true;
      return true;
    }
    for (;;) {
#ifdef _WIN32
      const int got = _read(fd_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
#else
      const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
#endif
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = name + ": cannot read the file: " + std::strerror(errno);
        return false;
      }
      // The new chunk has overwritten the old one, so views taken from Unread before this call no
      // longer hold.
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
      // Only a read of zero bytes is the end; a short read is just a smaller chunk.
      eof_ = got == 0;
      return true;
    }
  }

  bool Rewind(const std::string& name, std::string& error) {
    begin_ = 0;
    if (fd_ < 0) return true;  // text: all of it is still there
    FileIdentity now;
    // A second pass is refused unless size and modification time are still those found at opening.
    if (!Identity(now) || now.size != identity_.size || now.modified != identity_.modified) {
      error = name + ": the file changed while it was being read";
      return false;
    }
#ifdef _WIN32
    const bool sought = _lseeki64(fd_, 0, SEEK_SET) == 0;
#else
    const bool sought = lseek(fd_, 0, SEEK_SET) == 0;
#endif
    if (!sought) {
      error = name + ": cannot read the file again: " + std::strerror(errno);
      return false;
    }
    // An empty chunk makes the next NextLine call Fill, which reads from the start of the file.
    end_ = 0;
    eof_ = false;
    return true;
  }

 private:
  struct FileIdentity {
    unsigned mode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds where the system keeps them
  };

  static bool Regular(unsigned mode, const std::string& path, std::string& error) {
#ifdef _WIN32
    const bool directory = (mode & _S_IFMT) == _S_IFDIR;
    const bool regular = (mode & _S_IFMT) == _S_IFREG;
#else
    const bool directory = S_ISDIR(mode);
    const bool regular = S_ISREG(mode);
#endif
    if (directory) {
      error = path + ": is a directory, not a replay file";
    } else if (!regular) {
      error = path + ": is not a regular file, not a replay file";
    }
    return regular;
  }

  bool Identity(FileIdentity& out) const {
#ifdef _WIN32
    struct _stat64 st {};
    if (_fstat64(fd_, &st) != 0) return false;
    // Whole seconds scaled to nanoseconds, the same unit as in the other branch.
    out.modified = static_cast<std::int64_t>(st.st_mtime) * 1000000000;
#else
    struct stat st {};
    if (fstat(fd_, &st) != 0) return false;
    out.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    out.mode = static_cast<unsigned>(st.st_mode);
    out.size = static_cast<std::int64_t>(st.st_size);
    return true;
  }

  void CloseFile() {
    if (fd_ < 0) return;
#ifdef _WIN32
    _close(fd_);
#else
    close(fd_);
#endif
    fd_ = -1;
  }

  int fd_ = -1;
  FileIdentity identity_;
  std::vector<char> buffer_;
  const char* data_ = nullptr;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
};

ReplayReader::ReplayReader() = default;
ReplayReader::~ReplayReader() = default;

// The new source replaces the old one only once it has opened, so a failed Open leaves the reader
// on its previous replay.
bool ReplayReader::Open(const std::string& path, std::string& error) {
  auto source = std::make_unique<Source>();
  error.clear();
  if (!source->OpenFile(path, error)) return false;
  source_ = std::move(source);
  name_ = path;
  Reset();
  return true;
}

void ReplayReader::OpenText(std::string_view text, std::string_view name) {
  source_ = std::make_unique<Source>();
  source_->OpenText(text);
  name_ = std::string(name);
  Reset();
}

// The flag is kept as well as passed on, so this works before a replay is opened, and Reset hands
// it to every later parser.
void ReplayReader::ReadEveryLineAsJson() {
  everyLineAsJson_ = true;
  if (parser_) parser_->ReadEveryLineAsJson();
}

void ReplayReader::Reset() {
  parser_ = std::make_unique<ReplayLineParser>();
  if (everyLineAsJson_) parser_->ReadEveryLineAsJson();
  partial_.clear();
  lineInPartial_ = false;
  lineNumber_ = 0;
  failure_.clear();
}

bool ReplayReader::Rewind(std::string& error) {
  if (!source_) return true;
  if (!source_->Rewind(name_, error)) return false;
  Reset();
  return true;
}

// Keeps the message, so that Next repeats the same error until Reset.
ReplayReader::Result ReplayReader::Fail(std::string error, std::string& out) {
  failure_ = std::move(error);
  out = failure_;
  return Result::kError;
}

ReplayReader::LineResult ReplayReader::NextLine(std::string_view& line, std::string& error) {
  if (lineInPartial_) {
    partial_.clear();
    lineInPartial_ = false;
  }
  ++lineNumber_;
  const auto tooLong = [&] {
    error = name_ + ":" + std::to_string(lineNumber_) + ": the line is longer than " +
            std::to_string(kMaxLineBytes) + " bytes";
    return LineResult::kError;
  };
  // The limit is on the line without its line end, and a CR LF line end is both bytes: a
  // CR that may yet be followed by its LF does not count.
  const auto longerThanLimit = [](std::size_t size, char last) {
    return size - (last == '\r' ? 1 : 0) > kMaxLineBytes;
  };
  for (;;) {
    const std::string_view unread = source_->Unread();
    const std::size_t newline = unread.find('\n');
    if (newline != std::string_view::npos) {
      source_->Consume(newline + 1);
      const char last =
          newline > 0 ? unread[newline - 1] : (partial_.empty() ? '\n' : partial_.back());
      if (longerThanLimit(partial_.size() + newline, last)) return tooLong();
      if (partial_.empty()) {
        line = unread.substr(0, newline);
      } else {
        partial_.append(unread.substr(0, newline));
        line = partial_;
        lineInPartial_ = true;
      }
      return LineResult::kLine;
    }
    // The line goes on beyond this chunk.
    const char last = unread.empty() ? (partial_.empty() ? '\n' : partial_.back()) : unread.back();
    if (longerThanLimit(partial_.size() + unread.size(), last)) return tooLong();
    partial_.append(unread);
    source_->Consume(unread.size());
    if (!source_->Fill(name_, error)) return LineResult::kError;
    if (source_->AtEof()) {
      if (partial_.empty()) {
        --lineNumber_;
        return LineResult::kEnd;
      }
      line = partial_;  // the last line, without a line end
      lineInPartial_ = true;
      return LineResult::kLine;
    }
  }
}

ReplayReader::Result ReplayReader::Next(ReplayFrame& frame, std::string& error) {
  if (!failure_.empty()) {
    error = failure_;
    return Result::kError;
  }
  if (!source_) return Result::kEnd;
  for (;;) {
    std::string_view line;
    std::string fault;
    switch (NextLine(line, fault)) {
      case LineResult::kEnd:
        return Result::kEnd;
      case LineResult::kError:
        return Fail(std::move(fault), error);
      case LineResult::kLine:
        break;
    }
    // A UTF-8 byte order mark is dropped from the first line only.
    if (lineNumber_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string what;
    switch (parser_->Parse(line, what)) {
      case ReplayLineParser::Result::kSkipped:
        // Goes on with the next line of the outer loop, so the caller never sees skipped lines.
        continue;
      case ReplayLineParser::Result::kFault:
        return Fail(name_ + ":" + std::to_string(lineNumber_) + ": " + what, error);
      case ReplayLineParser::Result::kFrame:
        frame = parser_->Current();
        return Result::kFrame;
    }
  }
}

bool ParseReplay(std::string_view text, std::string_view name, Replay& replay, std::string& error,
                 bool everyLineAsJson) {
  replay.frames.clear();
  ReplayReader reader;
  if (everyLineAsJson) reader.ReadEveryLineAsJson();
  reader.OpenText(text, name);
  ReplayFrame frame;
  for (;;) {
    switch (reader.Next(frame, error)) {
      case ReplayReader::Result::kFrame:
        replay.frames.push_back(frame);
        // Leaves only the switch; the loop goes on to the next frame.
        break;
      case ReplayReader::Result::kEnd:
        return true;
      case ReplayReader::Result::kError:
        // A fault discards the frames already read, so a failed parse leaves no partial replay.
        replay.frames.clear();
        return false;
    }
  }
}

}  // namespace quillaro
