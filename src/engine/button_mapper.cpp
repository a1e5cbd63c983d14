// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/button_mapper.h"

namespace quillaro {

void ButtonMapper::MapButtons(std::uint32_t now, const DIJOYSTATE2& state,
                              const PadButtonArray& buttons, bool suspended) {
  if (!created_) {
    for (PadButtonState& s : states_) {
      s.m_dwLastRepeatTime = now;
      s.m_dwPressTime = 0;
      s.m_bLastPressed = false;
      s.m_eLastSent = EDGE_RELEASE;
    }
    created_ = true;
  }

  for (int i = 0; i < kPadButtonCount; ++i) {
    const CPadButton& b = buttons[static_cast<std::size_t>(i)];
    PadButtonState& s = states_[static_cast<std::size_t>(i)];

    const bool held = state.ButtonDown(i) != b.m_bReverse;

    // Unsigned comparison on purpose: a negative wait time never lets rapid fire start.
    const bool rapid = b.m_bRF && held && s.m_dwPressTime != 0 &&
                       (now - s.m_dwPressTime) > static_cast<std::uint32_t>(b.m_iRFWaitTime);
    const bool due =
        held && rapid &&
        static_cast<double>(now - s.m_dwLastRepeatTime) > static_cast<double>(b.m_fRFInterval);

    EButtonEdge event = EDGE_NONE;
    if (held && !s.m_bLastPressed) {
      event = EDGE_PRESS;
      s.m_dwPressTime = now;
    } else if (!held && s.m_bLastPressed) {
      event = EDGE_RELEASE;
      s.m_dwPressTime = 0;
    }

    if (rapid) {
      if (s.m_eLastSent == EDGE_RELEASE) event = EDGE_PRESS;
      if (due) {
        event = EDGE_RELEASE;
        s.m_dwLastRepeatTime = now;
      }
    }

    if (event != EDGE_NONE && !suspended && event != s.m_eLastSent) {
      actions_.Dispatch(event, b, s.m_Held);
      s.m_eLastSent = event;
    }

    s.m_bLastPressed = held;
  }
}

void ButtonMapper::MapEdges(std::uint32_t at, const DIJOYSTATE2& state,
                            const PadButtonArray& buttons, bool suspended) {
  if (!created_) return;  // the first pass creates the records
  for (int i = 0; i < kPadButtonCount; ++i) {
    const CPadButton& b = buttons[static_cast<std::size_t>(i)];
    PadButtonState& s = states_[static_cast<std::size_t>(i)];
    const bool held = state.ButtonDown(i) != b.m_bReverse;
    if (held == s.m_bLastPressed) continue;
    // As the pass at `at` takes the edge: rapid fire cannot be due on its press.
    const EButtonEdge event = held ? EDGE_PRESS : EDGE_RELEASE;
    s.m_dwPressTime = held ? at : 0;
    if (!suspended && event != s.m_eLastSent) {
      actions_.Dispatch(event, b, s.m_Held);
      s.m_eLastSent = event;
    }
    s.m_bLastPressed = held;
  }
}

bool ButtonMapper::AtRest(const DIJOYSTATE2& state, const PadButtonArray& buttons) const {
  if (!created_) return false;
  // The pass that read `state` took every edge it holds; only rapid fire acts on a button
  // whose state does not change.
  for (int i = 0; i < kPadButtonCount; ++i) {
    const CPadButton& b = buttons[static_cast<std::size_t>(i)];
    if (b.m_bRF && state.ButtonDown(i) != b.m_bReverse) return false;
  }
  return true;
}

void ButtonMapper::ReleaseAll() {
  for (PadButtonState& s : states_) {
    actions_.ReleaseHeld(s.m_Held);
    s.m_eLastSent = EDGE_RELEASE;
  }
}

}  // namespace quillaro
