// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quillaro {
namespace {

// Every element holds the mark and its negation, so a reader can check a record without knowing
// which write it came from: mark 5 gives 5 and -5.
PadButtonArray ButtonsMarked(std::int32_t mark) {
  PadButtonArray buttons{};
  for (CPadButton& b : buttons) {
    b.m_nKeyboardVKey = mark;
    b.m_nKeyboardLParam = -mark;
  }
  return buttons;
}

CStickOption StickMarked(std::int32_t mark) {
  CStickOption s;
  s.m_iDRel_Speed = mark;
  s.m_ptAAbs_TopLeftY = -mark;
  return s;
}

// The engine's tick reads while the user interface writes whole records: every snapshot
// must hold one write's values throughout, never a mix of two.
TEST(SettingsStore, SnapshotsAreNeverTorn) {
  SettingsStore store;
  // Both records must follow the mark rule before the writer starts, or a snapshot taken before
  // its first write could count as torn.
  store.SetPadButtons(ButtonsMarked(0));
  store.SetStickOption(StickMarked(0));
  constexpr int kWrites = 2000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 1; i <= kWrites; ++i) {
      store.SetPadButtons(ButtonsMarked(i));
      store.SetStickOption(StickMarked(i));
    }
    done = true;
  });
  int torn = 0;
  while (!done) {
    const SettingsStore::Snapshot snap = store.TakeSnapshot();
    const std::int32_t mark = snap.padButtons[0].m_nKeyboardVKey;
    for (const CPadButton& b : snap.padButtons) {
      if (b.m_nKeyboardVKey != mark || b.m_nKeyboardLParam != -mark) ++torn;
    }
    // The stick is checked against itself and not against mark: the writer sets the records in two
    // calls, so buttons of write 7 beside a stick of write 6 are valid.
    if (snap.stickOption.m_ptAAbs_TopLeftY != -snap.stickOption.m_iDRel_Speed) ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(store.TakeSnapshot().stickOption, StickMarked(kWrites));
}

TEST(SettingsStore, IndicesOutsideTheArrayTouchNothing) {
  SettingsStore store;
  CPadButton b;
  b.m_eButtonType = BUTTON_MOUSE;
  store.SetPadButton(-1, b);
  store.SetPadButton(kPadButtonCount, b);
  EXPECT_EQ(store.PadButtons(), PadButtonArray{});
  store.SetPadButton(31, b);
  EXPECT_EQ(store.PadButton(31), b);
  // Reading past the last index, 31, gives a default record.
  EXPECT_EQ(store.PadButton(32), CPadButton{});
}

}  // namespace
}  // namespace quillaro
