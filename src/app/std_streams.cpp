// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/std_streams.h"

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace quillaro {

namespace {

// Every write goes to the FILE at once; the FILE does the buffering.
class StdioBuffer final : public std::streambuf {
 public:
  explicit StdioBuffer(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return std::fflush(file_) == 0 ? traits_type::not_eof(c) : traits_type::eof();
    }
    return std::putc(c, file_);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return static_cast<std::streamsize>(
        std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
  }
  int sync() override { return std::fflush(file_); }

 private:
  std::FILE* file_;
};

struct StdioStream {
  explicit StdioStream(std::FILE* file) : buffer(file), stream(&buffer) {}
  StdioBuffer buffer;
  std::ostream stream;
};

}  // namespace

// Never destroyed: a notice may still come while the program's statics go.
std::ostream& StandardOutput() {
  static StdioStream* const out = new StdioStream(stdout);
  return out->stream;
}

std::ostream& StandardError() {
  static StdioStream* const err = [] {
    auto* made = new StdioStream(stderr);
    made->stream.setf(std::ios::unitbuf);
    made->stream.tie(&StandardOutput());
    return made;
  }();
  return err->stream;
}

}  // namespace quillaro
