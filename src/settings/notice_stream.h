// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Where a unit writes its notices: a stream that exists, or a function that gives the
// stream when the first notice is written. A program with nothing to say then never sets
// its standard error stream up (a stream's locale and facets take a few hundred KiB).
#pragma once

#include <iosfwd>

namespace quillaro {

class NoticeStream {
 public:
  NoticeStream() = default;  // says nothing
  // Implicit, so that a stream can be passed wherever notices are asked for.
  NoticeStream(std::ostream& stream) : stream_(&stream) {}
  explicit NoticeStream(std::ostream& (*open)()) : open_(open) {}

  explicit operator bool() const { return stream_ != nullptr || open_ != nullptr; }
  // Only when it says something (see operator bool).
  std::ostream& operator*() const { return stream_ != nullptr ? *stream_ : open_(); }

 private:
  std::ostream* stream_ = nullptr;
  std::ostream& (*open_)() = nullptr;
};

}  // namespace quillaro
