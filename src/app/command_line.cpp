// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>

#include "app/cli/cli_options.h"
#include "build_info.h"

namespace quillaro {

namespace {

// The arguments reach the parser as Latin-1, one character per byte, so that every value
// turns back into exactly the bytes it was given.
std::string Local(const QString& text) {
  // Undoes the fromLatin1 of ParseCommandLine: byte 0xE9 became U+00E9 there and becomes 0xE9
  // again here, even if it was part of a UTF-8 sequence.
  return text.toLatin1().toStdString();
}

// For the modes that need no further data: all other fields keep their defaults.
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

// Every option, with the description --help prints: the parser and the help read the same
// objects, so the two cannot disagree.
struct Options {
  QCommandLineOption settingsDir{
      QStringLiteral("settings-dir"),
      QStringLiteral("keep Quillaro.ini and ButtonSetting/ in DIR (default: "
                     "$XDG_CONFIG_HOME/Quillaro or ~/.config/Quillaro)"),
      QStringLiteral("DIR")};
  QCommandLineOption output{
      QStringLiteral("output"),
      QStringLiteral("where the input goes: auto (default), x11, trace, uinput"),
      QStringLiteral("KIND")};
  // Without a value name QCommandLineParser treats the option as a plain switch; the options that
  // have one require a value.
  QCommandLineOption headless{
      QStringLiteral("headless"),
      QStringLiteral("run the engine without tray or windows until SIGINT/SIGTERM")};
  QCommandLineOption quit{QStringLiteral("quit"),
                          QStringLiteral("ask the running copy to end, as its menu's exit does")};
  QCommandLineOption simulate{QStringLiteral("simulate"),
                              QStringLiteral("run a recorded controller on virtual time and "
                                             "print the output calls"),
                              QStringLiteral("REPLAY")};
  QCommandLineOption screen{QStringLiteral("screen"),
                            QStringLiteral("with --simulate: the screen size (default 1024x768)"),
                            QStringLiteral("WxH")};
  QCommandLineOption cursor{
      QStringLiteral("cursor"),
      QStringLiteral("with --simulate: where the cursor starts (default: the screen's centre)"),
      QStringLiteral("X,Y")};
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          QStringLiteral("show this help and exit")};
  QCommandLineOption version{QStringLiteral("version"),
                             QStringLiteral("show the version and exit")};

  // In the order --help lists them.
  QList<QCommandLineOption> All() const {
    // These are copies, yet the parser can still be asked with the members themselves, because it
    // finds an option by its names.
    return {settingsDir, output, headless, quit, simulate, screen, cursor, help, version};
  }
};

// The options as the help lists them, each name with its dashes.
std::vector<CliOption> Described(const QList<QCommandLineOption>& options) {
  std::vector<CliOption> described;
  for (const QCommandLineOption& option : options) {
    CliOption entry;
    for (const QString& name : option.names()) {
      // Qt keeps names without dashes. One character gets one dash and longer names two, so "h"
      // and "help" become "-h" and "--help".
      entry.names.push_back((name.size() == 1 ? "-" : "--") + name.toStdString());
    }
    entry.valueName = option.valueName().toStdString();
    entry.description = option.description().toStdString();
    described.push_back(std::move(entry));
  }
  return described;
}

// The result points into `options`, so that vector must outlive it.
CliOptions Listed(const std::vector<CliOption>& options) {
  CliOptions listed;
  for (const CliOption& option : options) listed.push_back(&option);
  return listed;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& argv) {
  QStringList arguments;
  for (const std::string& argument : argv) {
    arguments << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
  }
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const Options options;
  const QCommandLineOption& settingsDir = options.settingsDir;
  const QCommandLineOption& output = options.output;
  const QCommandLineOption& headless = options.headless;
  const QCommandLineOption& quit = options.quit;
  const QCommandLineOption& simulate = options.simulate;
  const QCommandLineOption& screen = options.screen;
  const QCommandLineOption& cursor = options.cursor;
  parser.addOptions(options.All());

  if (!parser.parse(arguments)) {
    // In the style of the program's own messages: lower case, no full stop.
    std::string error = Local(parser.errorText());
    if (!error.empty() && error.back() == '.') error.pop_back();
    if (!error.empty() && error.front() >= 'A' && error.front() <= 'Z') error.front() += 'a' - 'A';
    return Fail(error);
  }
  if (!parser.positionalArguments().isEmpty()) {
    return Fail("unexpected argument '" + Local(parser.positionalArguments().first()) + "'");
  }
  if (parser.isSet(options.help)) return Only(RunMode::kHelp);
  if (parser.isSet(options.version)) return Only(RunMode::kVersion);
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
    result.outputGiven = true;
  }
  result.mode = parser.isSet(headless) ? RunMode::kHeadless : RunMode::kDesktop;
  return result;
}

std::string HelpText() {
  return "Usage: quillaro [OPTION]...\n"
         "Lets a game controller drive the mouse and the keyboard. Without options the\n"
         "program starts in the notification area; started again, it opens the settings\n"
         "window of the running copy.\n"
         "\n" +
         CliOptionList(Listed(Described(Options().All()))) +
         "\n"
         "Exit status: 0 on success; 1 after a fatal controller error, when --quit finds\n"
         "no running copy, or when a running copy does not answer; 2 on a bad command\n"
         "line, an unusable settings folder, no usable X display, an output that cannot\n"
         "start, or a settings folder or output that the running copy does not use\n"
         "(--simulate: 2 for a fault of the replay too).\n";
}

std::vector<std::string> CommandLineOptionNames() {
  // The names are copied out as strings before the temporary vector goes away, so the result
  // stands on its own.
  return CliOptionNames(Listed(Described(Options().All())));
}

std::string VersionText() {
  return kVersionText;
}

}  // namespace quillaro
