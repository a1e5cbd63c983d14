// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/key_capture.h"

#include <linux/input-event-codes.h>

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace quillaro {
namespace {

// Turns Qt key events into the virtual-key code and keystroke parameter held by CapturedKey.
// KeyCapture filters the events of its box and, while capturing, passes presses and releases to
// CaptureKeyEvent, which looks up the physical key by its native scan code first and by its Qt key
// through these tables second. EncodeKeystrokeParam packs the parameter, and the keyCaptured
// signal carries both values out. A key that neither route knows is still swallowed but emits no
// signal.
struct QtKeyEntry {
  int qtKey;
  int linuxCode;
};

// Keys whose Qt code names one key whatever the keypad modifier says.
constexpr QtKeyEntry kQtKeys[] = {
    {Qt::Key_Escape, KEY_ESC},
    {Qt::Key_Tab, KEY_TAB},
    {Qt::Key_Backtab, KEY_TAB},  // Shift+Tab
    {Qt::Key_Backspace, KEY_BACKSPACE},
    {Qt::Key_Return, KEY_ENTER},
    {Qt::Key_Enter, KEY_KPENTER},
    {Qt::Key_Insert, KEY_INSERT},
    {Qt::Key_Delete, KEY_DELETE},
    {Qt::Key_Pause, KEY_PAUSE},
    {Qt::Key_Print, KEY_SYSRQ},
    {Qt::Key_SysReq, KEY_SYSRQ},
    {Qt::Key_Clear, KEY_KP5},
    {Qt::Key_Home, KEY_HOME},
    {Qt::Key_End, KEY_END},
    {Qt::Key_Left, KEY_LEFT},
    {Qt::Key_Up, KEY_UP},
    {Qt::Key_Right, KEY_RIGHT},
    {Qt::Key_Down, KEY_DOWN},
    {Qt::Key_PageUp, KEY_PAGEUP},
    {Qt::Key_PageDown, KEY_PAGEDOWN},
    {Qt::Key_Shift, KEY_LEFTSHIFT},
    {Qt::Key_Control, KEY_LEFTCTRL},
    {Qt::Key_Meta, KEY_LEFTMETA},
    {Qt::Key_Super_L, KEY_LEFTMETA},
    {Qt::Key_Super_R, KEY_RIGHTMETA},
    {Qt::Key_Alt, KEY_LEFTALT},
    {Qt::Key_AltGr, KEY_RIGHTALT},
    {Qt::Key_Menu, KEY_COMPOSE},
    {Qt::Key_CapsLock, KEY_CAPSLOCK},
    {Qt::Key_Eisu_toggle, KEY_CAPSLOCK},
    {Qt::Key_NumLock, KEY_NUMLOCK},
    {Qt::Key_ScrollLock, KEY_SCROLLLOCK},
    {Qt::Key_Space, KEY_SPACE},
    {Qt::Key_Henkan, KEY_HENKAN},
    {Qt::Key_Muhenkan, KEY_MUHENKAN},
    {Qt::Key_Hiragana_Katakana, KEY_KATAKANAHIRAGANA},
    {Qt::Key_Hiragana, KEY_KATAKANAHIRAGANA},
    {Qt::Key_Katakana, KEY_KATAKANAHIRAGANA},
    {Qt::Key_Zenkaku_Hankaku, KEY_ZENKAKUHANKAKU},
    {Qt::Key_Zenkaku, KEY_ZENKAKUHANKAKU},
    {Qt::Key_Hankaku, KEY_ZENKAKUHANKAKU},
    {Qt::Key_VolumeMute, KEY_MUTE},
    {Qt::Key_VolumeDown, KEY_VOLUMEDOWN},
    {Qt::Key_VolumeUp, KEY_VOLUMEUP},
    {Qt::Key_MediaNext, KEY_NEXTSONG},
    {Qt::Key_MediaPrevious, KEY_PREVIOUSSONG},
    {Qt::Key_MediaStop, KEY_STOPCD},
    {Qt::Key_MediaPlay, KEY_PLAYPAUSE},
    {Qt::Key_MediaTogglePlayPause, KEY_PLAYPAUSE},
    // The main block's symbols on the Japanese layout, unshifted and shifted.
    {Qt::Key_Exclam, KEY_1},
    {Qt::Key_QuoteDbl, KEY_2},
    {Qt::Key_NumberSign, KEY_3},
    {Qt::Key_Dollar, KEY_4},
    {Qt::Key_Percent, KEY_5},
    {Qt::Key_Ampersand, KEY_6},
    {Qt::Key_Apostrophe, KEY_7},
    {Qt::Key_ParenLeft, KEY_8},
    {Qt::Key_ParenRight, KEY_9},
    {Qt::Key_Equal, KEY_MINUS},
    {Qt::Key_AsciiCircum, KEY_EQUAL},
    {Qt::Key_AsciiTilde, KEY_EQUAL},
    {Qt::Key_yen, KEY_YEN},
    {Qt::Key_Bar, KEY_YEN},
    {Qt::Key_At, KEY_LEFTBRACE},
    {Qt::Key_QuoteLeft, KEY_LEFTBRACE},
    {Qt::Key_BracketLeft, KEY_RIGHTBRACE},
    {Qt::Key_BraceLeft, KEY_RIGHTBRACE},
    {Qt::Key_Semicolon, KEY_SEMICOLON},
    {Qt::Key_Colon, KEY_APOSTROPHE},
    {Qt::Key_BracketRight, KEY_BACKSLASH},
    {Qt::Key_BraceRight, KEY_BACKSLASH},
    {Qt::Key_Comma, KEY_COMMA},
    {Qt::Key_Less, KEY_COMMA},
    {Qt::Key_Greater, KEY_DOT},
    {Qt::Key_Question, KEY_SLASH},
    {Qt::Key_Backslash, KEY_RO},
    {Qt::Key_Underscore, KEY_RO},
};

// Keys that the keypad modifier sends to the keypad.
struct KeypadEntry {
  int qtKey;
  int mainCode;    // without the keypad modifier
  int keypadCode;  // with it
};
// LinuxCodeFromQtKey searches this table before kQtKeys, so an entry here wins over one there.
// Qt::Key_1 gives KEY_KP1 with the keypad modifier and KEY_1 without it.
constexpr KeypadEntry kKeypadKeys[] = {
    {Qt::Key_0, KEY_0, KEY_KP0},
    {Qt::Key_1, KEY_1, KEY_KP1},
    {Qt::Key_2, KEY_2, KEY_KP2},
    {Qt::Key_3, KEY_3, KEY_KP3},
    {Qt::Key_4, KEY_4, KEY_KP4},
    {Qt::Key_5, KEY_5, KEY_KP5},
    {Qt::Key_6, KEY_6, KEY_KP6},
    {Qt::Key_7, KEY_7, KEY_KP7},
    {Qt::Key_8, KEY_8, KEY_KP8},
    {Qt::Key_9, KEY_9, KEY_KP9},
    {Qt::Key_Asterisk, KEY_APOSTROPHE, KEY_KPASTERISK},  // Shift+":" on the main block
    {Qt::Key_Plus, KEY_SEMICOLON, KEY_KPPLUS},           // Shift+";"
    {Qt::Key_Minus, KEY_MINUS, KEY_KPMINUS},
    {Qt::Key_Period, KEY_DOT, KEY_KPDOT},
    {Qt::Key_Slash, KEY_SLASH, KEY_KPSLASH},
};

// Indexed by the distance from Qt::Key_A, so the order must stay alphabetical. The Linux codes
// follow the rows of the keyboard (KEY_A + 1 is KEY_S), so they cannot be computed from the
// letter.
constexpr int kLetterCodes[26] = {
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
};

// Indexed by the distance from Qt::Key_F1. The Linux codes have gaps, KEY_F10 being 68 and KEY_F11
// 87, hence a table here too.
constexpr int kFunctionCodes[24] = {
    KEY_F1,  KEY_F2,  KEY_F3,  KEY_F4,  KEY_F5,  KEY_F6,  KEY_F7,  KEY_F8,
    KEY_F9,  KEY_F10, KEY_F11, KEY_F12, KEY_F13, KEY_F14, KEY_F15, KEY_F16,
    KEY_F17, KEY_F18, KEY_F19, KEY_F20, KEY_F21, KEY_F22, KEY_F23, KEY_F24,
};

// The smallest X key code (codes 0..7 are never sent for a key).
constexpr quint32 kMinXKeycode = 8;

}  // namespace

std::int32_t EncodeKeystrokeParam(const keymap::VirtualKey& key, bool release, bool autoRepeat,
                                  bool altDown) {
  // The scan code is widened to 32 bits before the shift, and must fit in 8 bits or it would run
  // into the flags above it. Scan code 0x1E without flags gives 0x001E0001 for a press, 0x401E0001
  // for a repeated press and 0xC01E0001 for the release.
  std::uint32_t param = kKeyParamRepeatOne | (std::uint32_t{key.scan} << kKeyParamScanShift);
  if (key.extended) param |= kKeyParamExtended;
  if (altDown) param |= kKeyParamAltDown;
  if (release || autoRepeat) param |= kKeyParamPreviousDown;
  if (release) param |= kKeyParamRelease;
  // Bit 31 becomes the sign, so the parameter of a release is negative: 0xC01E0001 is stored as
  // -1071775743.
  return static_cast<std::int32_t>(param);
}

int LinuxCodeFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Qt numbers the letters, and likewise F1 to F24, without gaps, so after the range test the
  // difference is a valid index: Qt::Key_C gives 2, which is KEY_C.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return kLetterCodes[qtKey - Qt::Key_A];
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kFunctionCodes[qtKey - Qt::Key_F1];
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  for (const KeypadEntry& e : kKeypadKeys) {
    if (e.qtKey == qtKey) return keypad ? e.keypadCode : e.mainCode;
  }
  for (const QtKeyEntry& e : kQtKeys) {
    if (e.qtKey == qtKey) return e.linuxCode;
  }
  // Linux reserves code 0 and gives it to no key, so it can stand for "unknown".
  return 0;
}

std::optional<CapturedKey> CaptureKeyEvent(const QKeyEvent& event) {
  std::optional<keymap::VirtualKey> key;
  // An event without a native code reports 0 and goes straight to the Qt key below. With one, X
  // key code 38 becomes Linux code 30, KEY_A.
  if (event.nativeScanCode() >= kMinXKeycode) {
    key =
        keymap::FromLinuxCode(keymap::LinuxFromXKeycode(static_cast<int>(event.nativeScanCode())));
  }
  // Also reached when there was a native code but the key table has no entry for it.
  if (!key) {
    const int code = LinuxCodeFromQtKey(event.key(), event.modifiers());
    if (code != 0) key = keymap::FromLinuxCode(code);
  }
  if (!key) return std::nullopt;
  const bool release = event.type() == QEvent::KeyRelease;
  // The repeat flag is passed for presses alone; a release sets bit 30 in any case.
  return CapturedKey{key->vk, EncodeKeystrokeParam(*key, release, !release && event.isAutoRepeat(),
                                                   event.modifiers().testFlag(Qt::AltModifier))};
}

// The box is also the QObject parent, so it deletes this filter when it is destroyed, and box_
// stays valid for as long as events arrive.
KeyCapture::KeyCapture(QWidget* box) : QObject(box), box_(box) {
  box_->installEventFilter(this);
  // A box that already has the focus gets no FocusIn to set the flag, so its state is read once
  // here.
  focused_ = box_->hasFocus();
}

KeyCapture::~KeyCapture() = default;

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      focused_ = true;
      return false;
    case QEvent::FocusOut:
    // Hiding ends the capture as losing the focus does; a new FocusIn is needed to start it again.
    // These events are noted and passed on, so the box still handles them itself.
    case QEvent::Hide:
      focused_ = false;
      return false;
    case QEvent::ShortcutOverride:
      // Claiming the keystroke keeps every shortcut and mnemonic from firing; the key
      // press itself follows and is taken below.
      if (!IsCapturing()) return false;
      event->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (!IsCapturing()) return false;
      if (auto key = CaptureKeyEvent(*static_cast<QKeyEvent*>(event))) {
        emit keyCaptured(key->vkey, key->lparam);
      }
      return true;  // discarded: neither the box nor the sheet sees it
    }
    default:
      return false;
  }
}

}  // namespace quillaro
