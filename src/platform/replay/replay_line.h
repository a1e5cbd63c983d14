// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// One replay line applied to the controller state that the lines before it left: the
// checks of the replay format (keys, types, ranges, time order) on the JSON parser's
// reading of the line, with faults worded as "what is wrong" (the reader adds the file and
// the line number). Private to the replay backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replay/replay_file.h"

namespace quillaro {

class ReplayLineParser {
 public:
  enum class Result { kSkipped, kFrame, kFault };

  // `line` is one line without its line end (and without the file's byte-order mark). A
  // blank or comment line gives kSkipped; an object line kFrame, Current() then being the
  // controller as it leaves it; a fault kFault with `what` set, Current() unchanged.
  Result Parse(std::string_view line, std::string& what);
  const ReplayFrame& Current() const { return current_; }

  // See ReplayReader::ReadEveryLineAsJson.
  void ReadEveryLineAsJson() { plainLines_ = false; }

 private:
  bool ReadJsonLine(std::string_view line, ReplayFrame& next, std::string& what) const;
  // Reads a line in the plain form that tools write: the known keys without escapes,
  // integers without fraction or exponent, "buttons" a flat list, true or false, no
  // repeated key, every value in its range and "t" present and not decreasing. The JSON
  // parser accepts such a line with the same result; every other line (and so every fault)
  // is left to it. Returns false, `frame` then being unspecified, for any other line.
  bool ReadPlainLine(std::string_view line, ReplayFrame& frame) const;

  ReplayFrame current_ = ReplayFrame::Initial();
  ReplayFrame scratch_;
  std::optional<std::uint32_t> previousT_;
  bool plainLines_ = true;
};

}  // namespace quillaro
