// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The settings the engine reads on every tick while the user interface edits them:
// the current favourite's 32 button records, its name and the stick options.
//
// Every read and write takes a whole record under one small lock, so no reader ever
// sees a record half written. The engine takes one Snapshot per tick, so a tick works on
// one consistent set of values; a change is seen by the next tick at the latest.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "settings/records.h"

namespace quillaro {

class SettingsStore {
 public:
  struct Snapshot {
    PadButtonArray padButtons;
    CStickOption stickOption;
  };

  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The current favourite's buttons. Indices outside 0..31 read a default record and
  // write nothing.
  CPadButton PadButton(int index) const;
  void SetPadButton(int index, const CPadButton& button);
  PadButtonArray PadButtons() const;
  void SetPadButtons(const PadButtonArray& buttons);

  // The current favourite's name (UTF-8).
  std::string Favourite() const;
  void SetFavourite(const std::string& name);

  // The stick options.
  CStickOption StickOption() const;
  void SetStickOption(const CStickOption& option);

  // Buttons and stick options taken together under the lock.
  Snapshot TakeSnapshot() const;
  // Counts the changes of the buttons and the stick options: while it stays the same, a
  // snapshot taken before is still what TakeSnapshot would give. `generation` receives
  // the count that goes with the snapshot.
  std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }
  Snapshot TakeSnapshot(std::uint64_t& generation) const;

  // Called after every change of the buttons or the stick options, on the thread that
  // made it, with no lock of the store held: the engine's thread, which sleeps while
  // nothing can happen, learns that the settings it rests on changed. The observer must
  // not block. Returns the handle for RemoveObserver, which returns only once no call of
  // that observer is under way.
  int AddObserver(std::function<void()> observer);
  void RemoveObserver(int handle);

 private:
  void Changed();

  std::mutex observerMutex_;
  std::vector<std::pair<int, std::function<void()>>> observers_;
  int nextObserver_ = 0;

  std::atomic<std::uint64_t> generation_{0};  // raised under mutex_

  mutable std::mutex mutex_;
  PadButtonArray m_PadButtons{};
  std::string m_strFavourite;
  CStickOption m_StickOption{};
};

}  // namespace quillaro
