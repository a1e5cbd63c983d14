#include "app/fatal_error.h"

#include <QMessageBox>

namespace quillaro {

std::string_view FatalErrorText(FatalError error) {
  switch (error) {
    case FatalError::kControllerSystemInit:
      return "申し訳ありませんがDirectInputの初期化中に回復不能なエラーに遭遇したため\r\n"
             "アプリケーションを終了します。\r\n\r\n"
             "最新のDirectXをインストールすれば直る場合もあります。";
    case FatalError::kTimerInit:
      return "申し訳ありませんがこの環境ではマルチメディアタイマーが使用できなかったため\r\n"
             "アプリケーションを終了します。\r\n\r\n"
             "作者にメールで報告していただければ修正いたします。";
    case FatalError::kControllerInit:
      return "申し訳ありませんがコントローラーの初期化中に回復不能なエラーに遭遇したため\r\n"
             "アプリケーションを終了します。\r\n\r\n"
             "最新のDirectXをインストールすれば直る場合もあります。";
  }
  return {};
}

QString FatalErrorBoxText(FatalError error) {
  const std::string_view text = FatalErrorText(error);
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

void ShowFatalErrorBox(FatalError error) {
  QMessageBox box(QMessageBox::Critical,
                  QString::fromUtf8(kFatalErrorCaption.data(),
                                    static_cast<qsizetype>(kFatalErrorCaption.size())),
                  FatalErrorBoxText(error), QMessageBox::Ok);
  box.exec();
}

}  // namespace quillaro
