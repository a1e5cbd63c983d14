// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/settings_store.h"

namespace quillaro {

// Guards the live settings with one mutex and hands out copies, so callers never hold references
// into the store. Setters for buttons and stick options replace the data and raise the generation
// under that mutex, then release it before notifying observers. The observer list has its own
// mutex.
CPadButton SettingsStore::PadButton(int index) const {
  if (index < 0 || index >= kPadButtonCount) return CPadButton{};
  std::lock_guard lock(mutex_);
  return m_PadButtons[static_cast<std::size_t>(index)];
}

void SettingsStore::SetPadButton(int index, const CPadButton& button) {
  if (index < 0 || index >= kPadButtonCount) return;
  {
    std::lock_guard lock(mutex_);
    m_PadButtons[static_cast<std::size_t>(index)] = button;
    // Raised under the same lock as the data, so a snapshot and its count always match.
    generation_.fetch_add(1, std::memory_order_release);
  }
  // Runs after mutex_ is released, so an observer can read the settings without deadlocking.
  Changed();
}

PadButtonArray SettingsStore::PadButtons() const {
  std::lock_guard lock(mutex_);
  return m_PadButtons;
}

void SettingsStore::SetPadButtons(const PadButtonArray& buttons) {
  {
    std::lock_guard lock(mutex_);
    m_PadButtons = buttons;
    generation_.fetch_add(1, std::memory_order_release);
  }
  Changed();
}

std::string SettingsStore::Favourite() const {
  std::lock_guard lock(mutex_);
  return m_strFavourite;
}

void SettingsStore::SetFavourite(const std::string& name) {
  // A new name neither raises the generation nor notifies observers, since snapshots do not
  // contain it.
  std::lock_guard lock(mutex_);
  m_strFavourite = name;
}

CStickOption SettingsStore::StickOption() const {
  std::lock_guard lock(mutex_);
  return m_StickOption;
}

void SettingsStore::SetStickOption(const CStickOption& option) {
  {
    std::lock_guard lock(mutex_);
    m_StickOption = option;
    generation_.fetch_add(1, std::memory_order_release);
  }
  Changed();
}

int SettingsStore::AddObserver(std::function<void()> observer) {
  std::lock_guard lock(observerMutex_);
  const int handle = nextObserver_++;
  observers_.emplace_back(handle, std::move(observer));
  return handle;
}

void SettingsStore::RemoveObserver(int handle) {
  // Waits for a running Changed() to finish, so the observer is not being called once this
  // returns. An unknown handle removes nothing.
  std::lock_guard lock(observerMutex_);
  std::erase_if(observers_, [handle](const auto& entry) { return entry.first == handle; });
}

void SettingsStore::Changed() {
  // Held during the calls, so an observer must not add or remove observers or call a notifying
  // setter.
  std::lock_guard lock(observerMutex_);
  for (const auto& entry : observers_) entry.second();
}

SettingsStore::Snapshot SettingsStore::TakeSnapshot(std::uint64_t& generation) const {
  std::lock_guard lock(mutex_);
  // Relaxed is enough because mutex_ already orders this read against the setters.
  generation = generation_.load(std::memory_order_relaxed);
  return Snapshot{m_PadButtons, m_StickOption};
}

SettingsStore::Snapshot SettingsStore::TakeSnapshot() const {
  std::lock_guard lock(mutex_);
  return Snapshot{m_PadButtons, m_StickOption};
}

}  // namespace quillaro
