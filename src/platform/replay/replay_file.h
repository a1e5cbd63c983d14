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
// mark before the first line is allowed. Anything else is an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/joy_state.h"

namespace quillaro {

// The controller as one line leaves it, from `t` until the next frame.
struct ReplayFrame {
  std::uint32_t t = 0;
  DIJOYSTATE2 state;
  bool connected = true;
};

struct Replay {
  std::vector<ReplayFrame> frames;  // one per object line, in file order

  // The controller before the first line: connected, centred, hats centred.
  static ReplayFrame InitialFrame();
  // The frame in force at `t`: the last one whose time is <= t, or the initial frame.
  const ReplayFrame& FrameAt(std::uint32_t t) const;
  // The last line's time; 0 for an empty replay.
  std::uint32_t EndTime() const { return frames.empty() ? 0 : frames.back().t; }

 private:
  ReplayFrame initial_ = InitialFrame();
};

// Parses a whole file's text. On the first fault returns false and sets `error` to
// "<name>:<line>: what is wrong" (line numbers count every line from 1).
bool ParseReplay(std::string_view text, std::string_view name, Replay& replay, std::string& error);

// Reads and parses the file at `path` (UTF-8 text, see settings/path_text.h); `error`
// names the path as given.
bool LoadReplay(const std::string& path, Replay& replay, std::string& error);

}  // namespace quillaro
