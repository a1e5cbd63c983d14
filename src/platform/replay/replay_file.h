// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Replay files: a recorded controller as JSON Lines (UTF-8), one object per line.
//
//   {"t": 0}
//   {"t": 40, "x": 1000, "buttons": [0, 3]}
//   {"t": 200, "connected": false}
//
// "t" (integer ms, 0..4294967295, never smaller than the previous line's) is required;
// "x" "y" "z" "rx" "ry" "rz" "slider0" "slider1" are integers -1000..1000, "pov" is -1
// (centred) or 0..35999, "buttons" the full set of pressed buttons (distinct integers
// 0..127), "connected" a boolean. A value holds until a later line changes it; the
// controller starts connected, centred, with the hat centred and nothing pressed. Blank
// lines and lines whose first non-blank character is '#' are skipped; a UTF-8 byte-order
// mark before the first line is allowed. Anything else is an error, and so is a line
// longer than ReplayReader::kMaxLineBytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/joy_state.h"

namespace quillaro {

class ReplayLineParser;

// The controller as one line leaves it, from `t` until the next frame.
struct ReplayFrame {
  std::uint32_t t = 0;
  DIJOYSTATE2 state;
  bool connected = true;

  // The controller before the first line: connected, centred, hats centred.
  static ReplayFrame Initial();
};

// Reads a replay one line at a time, so that memory does not grow with its length: one
// read buffer and at most one line that straddles two reads.
class ReplayReader {
 public:
  // The longest line accepted, in bytes without its line end.
  static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

  enum class Result { kFrame, kEnd, kError };

  ReplayReader();
  ~ReplayReader();
  ReplayReader(const ReplayReader&) = delete;
  ReplayReader& operator=(const ReplayReader&) = delete;

  // Opens the file at `path` (UTF-8 text, see settings/path_text.h). Only a regular file is
  // accepted: a folder, FIFO, device or socket is refused before anything is read, so
  // that no replay can block the reader or feed it without end. On failure `error` names
  // the path as given.
  bool Open(const std::string& path, std::string& error);
  // Reads `text` instead of a file; it must outlive the reading. `name` stands for the
  // file in messages.
  void OpenText(std::string_view text, std::string_view name);

  // The frame of the next object line. On the first fault `error` is
  // "<name>:<line>: what is wrong" (lines counted from 1, blank and comment lines
  // included), or "<name>: ..." for a read error, and every later call fails the same way.
  Result Next(ReplayFrame& frame, std::string& error);

  // Lines in the plain form that tools write (known keys without escapes, integers, a flat
  // button list) are read by a direct scan, which gives what the JSON parser would give;
  // every other line, and so every fault, goes through the parser. This sends every line
  // through the parser, so that tests and fuzzing can compare the two ways.
  void ReadEveryLineAsJson();

  // Starts again at the first line with the initial controller. A file that changed since
  // it was opened is refused (a second pass must see what the first one checked).
  bool Rewind(std::string& error);

 private:
  class Source;

  enum class LineResult { kLine, kEnd, kError };
  LineResult NextLine(std::string_view& line, std::string& error);
  Result Fail(std::string error, std::string& out);
  void Reset();

  std::unique_ptr<Source> source_;
  std::unique_ptr<ReplayLineParser> parser_;
  std::string name_;
  std::string partial_;  // a line begun in an earlier read
  bool lineInPartial_ = false;
  std::size_t lineNumber_ = 0;
  bool everyLineAsJson_ = false;
  std::string failure_;  // the first fault, repeated by every later call
};

// A whole replay in memory, for callers that want every frame at once.
struct Replay {
  std::vector<ReplayFrame> frames;  // one per object line, in file order
};

// Parses a whole text. On the first fault returns false, leaves `replay` empty and sets
// `error` as ReplayReader::Next does. `everyLineAsJson` as ReplayReader::ReadEveryLineAsJson.
bool ParseReplay(std::string_view text, std::string_view name, Replay& replay, std::string& error,
                 bool everyLineAsJson = false);

}  // namespace quillaro
