// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/shutdown/fatal_error_report.h"

namespace quillaro {

// Turns a fatal engine error into words for two uses: a Japanese text for a box, in a Windows or a
// Linux wording, and one English line for standard error. The one-argument overload picks the
// wording at build time, while the two-argument one takes the set from its caller, so either
// wording can be had on either system. Nothing here keeps state, and the box texts are views of
// string literals, so they stay valid for the whole run.
std::string_view FatalErrorText(FatalError error, FatalTextSet set) {
  const bool windows = set == FatalTextSet::kWindows;
  switch (error) {
    case FatalError::kControllerSystemInit:
      return windows
                 ? "申し訳ありませんがDirectInputの初期化中に回復不能なエラーに遭遇したため\r\n"
                   "アプリケーションを終了します。\r\n\r\n"
                   "最新のDirectXをインストールすれば直る場合もあります。"
                 : "申し訳ありませんがコントローラー入力システム（SDL）の初期化中に回復不能なエラ"
                   "ーに遭遇したため\r\n"
                   "アプリケーションを終了します。\r\n\r\n"
                   "SDL2が正しくインストールされているか、入力デバイス（/dev/input）を読む権限が"
                   "あるかを確認してください。";
    case FatalError::kTimerInit:
      return windows
                 ? "申し訳ありませんがこの環境ではマルチメディアタイマーが使用できなかったため\r\n"
                   "アプリケーションを終了します。\r\n\r\n"
                   "作者にメールで報告していただければ修正いたします。"
                 : "申し訳ありませんがこの環境では周期タイマーが使用できなかったため\r\n"
                   "アプリケーションを終了します。\r\n\r\n"
                   "作者に報告していただければ修正いたします。";
    case FatalError::kControllerInit:
      return windows
                 ? "申し訳ありませんがコントローラーの初期化中に回復不能なエラーに遭遇したため\r\n"
                   "アプリケーションを終了します。\r\n\r\n"
                   "最新のDirectXをインストールすれば直る場合もあります。"
                 : "申し訳ありませんがコントローラーの初期化中に回復不能なエラーに遭遇したため\r\n"
                   "アプリケーションを終了します。\r\n\r\n"
                   "コントローラーの入力デバイス（/dev/input/event*）を読む権限があるかを確認し"
                   "、コントローラーを接続し直してください。";
  }
  // A value that matches no case gives an empty view.
  return {};
}

std::string_view FatalErrorText(FatalError error) {
#ifdef _WIN32
  return FatalErrorText(error, FatalTextSet::kWindows);
#else
  return FatalErrorText(error, FatalTextSet::kLinux);
#endif
}

std::string FatalErrorLine(FatalError error, std::string_view detail) {
  std::string line;
  switch (error) {
    case FatalError::kControllerSystemInit:
#ifdef _WIN32
      line = "quillaro: the controller system (DirectInput 8) could not start";
#else
      line = "quillaro: the controller system (SDL joystick) could not start";
#endif
      break;
    case FatalError::kTimerInit:
      line = "quillaro: no usable periodic timer";
      break;
    case FatalError::kControllerInit:
      line = "quillaro: a controller was found but could not be set up";
      break;
  }
  // With the detail "no device", kTimerInit gives "quillaro: no usable periodic timer: no device".
  // An empty detail adds no colon, and the line carries no newline of its own.
  if (!detail.empty()) {
    line += ": ";
    line += detail;
  }
  return line;
}

}  // namespace quillaro
