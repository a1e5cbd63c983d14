#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include "build_info.h"

namespace quillaro {

namespace {

// The arguments reach the parser as Latin-1, one character per byte, so that every value
// turns back into exactly the bytes it was given.
std::string Local(const QString& text) {
  return text.toLatin1().toStdString();
}

CommandLine Only(RunMode mode) {
  CommandLine result;
  result.mode = mode;
  return result;
}

CommandLine Fail(std::string error) {
  CommandLine result = Only(RunMode::kError);
  result.error = std::move(error);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& argv) {
  QStringList arguments;
  for (const std::string& argument : argv) {
    arguments << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
  }
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
  const QCommandLineOption version(QStringLiteral("version"), QString());
  const QCommandLineOption settingsDir(QStringLiteral("settings-dir"), QString(),
                                       QStringLiteral("DIR"));
  const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("KIND"));
  const QCommandLineOption simulate(QStringLiteral("simulate"), QString(),
                                    QStringLiteral("REPLAY"));
  const QCommandLineOption screen(QStringLiteral("screen"), QString(), QStringLiteral("WxH"));
  const QCommandLineOption cursor(QStringLiteral("cursor"), QString(), QStringLiteral("X,Y"));
  const QCommandLineOption headless(QStringLiteral("headless"), QString());
  const QCommandLineOption quit(QStringLiteral("quit"), QString());
  parser.addOptions({help, version, settingsDir, output, simulate, screen, cursor, headless, quit});

  if (!parser.parse(arguments)) return Fail(Local(parser.errorText()));
  if (!parser.positionalArguments().isEmpty()) {
    return Fail("unexpected argument '" + Local(parser.positionalArguments().first()) + "'");
  }
  if (parser.isSet(help)) return Only(RunMode::kHelp);
  if (parser.isSet(version)) return Only(RunMode::kVersion);
  if (parser.isSet(quit)) {
    for (const QCommandLineOption* other :
         {&settingsDir, &output, &simulate, &screen, &cursor, &headless}) {
      if (parser.isSet(*other)) {
        return Fail("--quit cannot be used with --" + Local(other->names().constLast()));
      }
    }
    return Only(RunMode::kQuit);
  }

  CommandLine result;
  if (parser.isSet(settingsDir)) {
    const QString dir = parser.value(settingsDir);
    if (dir.isEmpty()) return Fail("--settings-dir needs a folder");
    result.settingsDir = Local(dir);
  }

  if (parser.isSet(simulate) && parser.isSet(headless)) {
    return Fail("--simulate and --headless cannot be used together");
  }
  if (parser.isSet(simulate)) {
    if (parser.isSet(output)) return Fail("--output cannot be used with --simulate");
    result.mode = RunMode::kSimulate;
    result.simulate.replayPath = Local(parser.value(simulate));
    if (result.simulate.replayPath.empty()) return Fail("--simulate needs a replay file");
    if (parser.isSet(screen) &&
        !ParseScreenSize(Local(parser.value(screen)), result.simulate.screenWidth,
                         result.simulate.screenHeight)) {
      return Fail("bad --screen value '" + Local(parser.value(screen)) +
                  "' (expected WxH, for example 1024x768)");
    }
    if (parser.isSet(cursor)) {
      std::int32_t x = 0;
      std::int32_t y = 0;
      if (!ParseCursorPos(Local(parser.value(cursor)), x, y)) {
        return Fail("bad --cursor value '" + Local(parser.value(cursor)) +
                    "' (expected X,Y, for example 512,384)");
      }
      result.simulate.cursorX = x;
      result.simulate.cursorY = y;
    }
    return result;
  }
  if (parser.isSet(screen)) return Fail("--screen is only used with --simulate");
  if (parser.isSet(cursor)) return Fail("--cursor is only used with --simulate");

  if (parser.isSet(output)) {
    const std::optional<OutputKind> kind = ParseOutputKind(Local(parser.value(output)));
    if (!kind) {
      return Fail("bad --output value '" + Local(parser.value(output)) +
                  "' (expected auto, x11, trace or uinput)");
    }
    result.output = *kind;
  }
  result.mode = parser.isSet(headless) ? RunMode::kHeadless : RunMode::kDesktop;
  return result;
}

std::string HelpText() {
  return "Usage: quillaro [OPTION]...\n"
         "Lets a game controller drive the mouse and the keyboard. Without options the\n"
         "program starts in the notification area; started again, it opens the settings\n"
         "window of the running copy.\n"
         "\n"
         "  --settings-dir DIR  keep Quillaro.ini and ButtonSetting/ in DIR\n"
         "                      (default: $XDG_CONFIG_HOME/Quillaro or ~/.config/Quillaro)\n"
         "  --output KIND       where the input goes: auto (default), x11, trace or uinput\n"
         "  --headless          run the engine without tray or windows until SIGINT/SIGTERM\n"
         "  --quit              ask the running copy to end, as its menu's exit does\n"
         "  --simulate REPLAY   run a recorded controller on virtual time and print the\n"
         "                      output calls\n"
         "    --screen WxH      screen size for the simulation (default 1024x768)\n"
         "    --cursor X,Y      cursor start for the simulation (default: screen centre)\n"
         "  -h, --help          show this help and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "Exit status: 0 on success; 1 after a fatal controller error, when --quit finds no\n"
         "running copy, or when a running copy does not answer; 2 on a bad command line, an\n"
         "unusable settings folder or an output that cannot start.\n";
}

std::string VersionText() {
  return kVersionText;
}

}  // namespace quillaro
