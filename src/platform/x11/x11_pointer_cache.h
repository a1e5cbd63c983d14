// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Where the X pointer is, known without asking the server: the X11 sink reads the cursor on
// every tick that moves it, and a round trip for it would wake the engine's thread a second
// time per tick. The cache holds the position the sink last put the pointer at or read,
// for as long as the server reports no move of the pointer to anywhere else: a pointing
// device's motion (XTest's too) or a warp by any client. It learns of those through the
// RECORD extension (device motion events, which warps make too), on a connection of its
// own whose data it only reads when asked (what has arrived by then; it never waits).
//
// Same thread as the sink. The header names no Xlib type (Xlib's macros clash with Qt).
#pragma once

#include <memory>
#include <optional>

#include "engine/output_sink.h"

namespace quillaro {

class X11PointerCache {
 public:
  // `display` is the sink's Display*; `displayName` its name (nullptr: $DISPLAY). Null
  // when the server cannot report every move (no RECORD, or no second connection): the
  // sink then asks the server every time.
  static std::unique_ptr<X11PointerCache> Create(void* display, const char* displayName);
  ~X11PointerCache();
  X11PointerCache(const X11PointerCache&) = delete;
  X11PointerCache& operator=(const X11PointerCache&) = delete;

  // The pointer's position, if nothing moved the pointer anywhere else since Set.
  std::optional<CursorPos> Known();
  // The sink put the pointer at `pos` (a warp), or read it there. After Pause, only
  // resumes: the next read asks the server.
  void Set(CursorPos pos);
  // Takes what the server has reported so far (at the end of every tick, so that nothing
  // piles up while the ticks do not read the cursor).
  void Drain();
  // No ticks for a while: the server stops reporting until the next Set, rather than pile
  // up reports that nobody reads.
  void Pause();
  // The cache's own connection (a Display*), for the sink's watch over lost connections.
  void* DataDisplay() const;

 private:
  struct Impl;
  explicit X11PointerCache(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillaro
