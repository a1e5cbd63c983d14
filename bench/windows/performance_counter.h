// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The Windows figure programs' clock: the performance counter, and its ticks in time.
#pragma once

#include <windows.h>

namespace quillaro::figures {

inline LONGLONG Now() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

inline double Microseconds(LONGLONG ticks) {
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  return static_cast<double>(ticks) * 1e6 / static_cast<double>(f.QuadPart);
}

inline double Milliseconds(LONGLONG ticks) {
  return Microseconds(ticks) / 1e3;
}

}  // namespace quillaro::figures
