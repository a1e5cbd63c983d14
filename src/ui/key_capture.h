// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Key capture for the key box of the assignment page.
//
// While the watched widget has the keyboard focus, every key press and release meant for
// it is taken before the widget, its dialog or the shortcut machinery sees it: Tab does not
// move the focus, Enter does not press the default button, Esc does not close the sheet,
// Alt combinations trigger no mnemonic. Each keystroke is handed on as the stored records
// keep it: a Windows virtual-key code and keystroke parameter, the layout of the settings
// files on every build, so that a file means the same keys wherever it is read. The user
// leaves the box with the mouse.
#pragma once

#include <QObject>
#include <Qt>
#include <cstdint>
#include <optional>

#include "platform/keymap/keymap.h"

class QKeyEvent;
class QWidget;

namespace quillaro {

// Keystroke parameter layout.
inline constexpr std::uint32_t kKeyParamRepeatOne = 1u;           // bits 0-15: repeat count
inline constexpr int kKeyParamScanShift = 16;                     // bits 16-23: scan code
inline constexpr std::uint32_t kKeyParamExtended = 1u << 24;      // extended key
inline constexpr std::uint32_t kKeyParamAltDown = 1u << 29;       // context code: Alt held
inline constexpr std::uint32_t kKeyParamPreviousDown = 1u << 30;  // key was down before
inline constexpr std::uint32_t kKeyParamRelease = 1u << 31;       // transition: released

struct CapturedKey {
  std::int32_t vkey = 0;
  std::int32_t lparam = 0;
};

// The keystroke parameter of one key message: repeat count 1, the key's scan code and
// extended flag; bit 29 while Alt is held; bit 30 on an auto-repeated press and on a
// release; bit 31 on a release.
std::int32_t EncodeKeystrokeParam(const keymap::VirtualKey& key, bool release, bool autoRepeat,
                                  bool altDown);

// The Linux input code of the key that most plausibly produced a Qt key on a Japanese
// layout, for events that carry no native key code; 0 when unknown. Without the native
// code left and right modifiers cannot be told apart: the left key is taken.
int LinuxCodeFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The record's key and parameter for a key press or release event: the physical key from
// the X key code (Linux code + 8) through the shared key table, else derived from the Qt
// key. nullopt for a key that the table does not know.
std::optional<CapturedKey> CaptureKeyEvent(const QKeyEvent& event);

class KeyCapture : public QObject {
  Q_OBJECT

 public:
  // Watches `box` for its whole life; capture is on exactly while it has the focus and the
  // capture is enabled (it is from the start).
  explicit KeyCapture(QWidget* box);
  ~KeyCapture() override;

  bool IsCapturing() const { return enabled_ && focused_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 signals:
  // One per key press or release taken while capturing (auto-repeats included).
  void keyCaptured(int vkey, int lparam);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* box_;
  bool enabled_ = true;
  bool focused_ = false;
};

}  // namespace quillaro
