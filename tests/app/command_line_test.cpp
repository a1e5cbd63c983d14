// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's command line and its settings folder.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/cli/command_line.h"
#include "app/settings_dir.h"

using namespace quillaro;
namespace fs = std::filesystem;

// Feeds argument lists to the parser and compares the mode, the values and the error text that
// come back, then tries the choice and creation of the settings folder on a temporary directory.
// The table-driven tests turn a line of text into arguments through Parse, while the byte-exact
// path checks call ParseCommandLine directly. The last test compares the parser's own list of
// option names with the man page's source. RunMode is declared to Qt's meta-type system because it
// is a column type in the table of modes.
Q_DECLARE_METATYPE(quillaro::RunMode)

namespace {

CommandLine Parse(const QString& line) {
  std::vector<std::string> arguments;
  if (!line.isEmpty()) {
    for (const QString& word : line.split(' ')) arguments.push_back(word.toStdString());
  }
  return ParseCommandLine(CliProgram::kQuillaro, arguments);
}

}  // namespace

// Qt Test runs a slot ending in _data first and then the slot of the same name once per row; a
// slot without a table runs once.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void modes_data();
  void modes();
  void values();
  void badCommandLines_data();
  void badCommandLines();
  void settingsFolder();
  void helpAndManPageAgree();
};

void CommandLineTest::modes_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<RunMode>("mode");
  QTest::newRow("no options") << "" << RunMode::kDesktop;
  QTest::newRow("help") << "--help" << RunMode::kHelp;
  QTest::newRow("short help") << "-h" << RunMode::kHelp;
  QTest::newRow("help wins over the rest") << "--headless --help" << RunMode::kHelp;
  QTest::newRow("version") << "--version" << RunMode::kVersion;
  QTest::newRow("headless") << "--headless --output trace" << RunMode::kHeadless;
  QTest::newRow("simulate") << "--simulate r.txt" << RunMode::kSimulate;
  QTest::newRow("desktop with options") << "--settings-dir . --output x11" << RunMode::kDesktop;
  QTest::newRow("value after =") << "--output=trace" << RunMode::kDesktop;
  QTest::newRow("quit") << "--quit" << RunMode::kQuit;
}

void CommandLineTest::modes() {
  QFETCH(QString, line);
  QFETCH(RunMode, mode);
  const CommandLine parsed = Parse(line);
  // The parser's message is shown on failure, so a line refused by mistake says why.
  QVERIFY2(parsed.mode == mode, parsed.error.c_str());
}

void CommandLineTest::values() {
  CommandLine parsed = Parse("");
  QVERIFY(!parsed.settingsDir);
  QVERIFY(parsed.output == &kAutoOutput);

  parsed = Parse("--settings-dir /tmp/q --output trace");
  QCOMPARE(parsed.settingsDir.value_or(""), std::string("/tmp/q"));
  QVERIFY(parsed.output == &kTraceOutput);
  QVERIFY(Parse("--output x11").output == &kX11Output);

  parsed = Parse("--simulate replay.txt --screen 800x600 --cursor 10,-20 --settings-dir d");
  QCOMPARE(parsed.simulate.replayPath, std::string("replay.txt"));
  QCOMPARE(parsed.simulate.screenWidth, 800);
  QCOMPARE(parsed.simulate.screenHeight, 600);
  QCOMPARE(parsed.simulate.cursorX.value_or(0), 10);
  QCOMPARE(parsed.simulate.cursorY.value_or(0), -20);
  QCOMPARE(parsed.settingsDir.value_or(""), std::string("d"));

  parsed = Parse("--simulate replay.txt");
  QCOMPARE(parsed.simulate.screenWidth, 1024);
  QCOMPARE(parsed.simulate.screenHeight, 768);
  QVERIFY(!parsed.simulate.cursorX);

  // Paths keep their bytes, also when they are not UTF-8: no replacement character, no
  // other folder.
  for (const std::string& path : {std::string("/tmp/\xff\xfe-latin\xe9"), std::string("設定/x"),
                                  std::string("\x83\x5c\x83\x74")}) {
    parsed = ParseCommandLine(CliProgram::kQuillaro,
                              {"--settings-dir", path, "--simulate", path + ".jsonl"});
    QCOMPARE(parsed.settingsDir.value_or(""), path);
    QCOMPARE(parsed.simulate.replayPath, path + ".jsonl");
    parsed = ParseCommandLine(CliProgram::kQuillaro, {"--settings-dir=" + path});
    QCOMPARE(parsed.settingsDir.value_or(""), path);
  }
  // Messages name a bad value with its bytes, too.
  parsed = ParseCommandLine(CliProgram::kQuillaro, {"--output", "\xff"});
  QVERIFY(parsed.error.find("'\xff'") != std::string::npos);

  for (const char* option : {"--settings-dir", "--output", "--simulate", "--headless", "--screen",
                             "--cursor", "--quit", "--help", "--version"}) {
    QVERIFY2(HelpText(CliProgram::kQuillaro).find(option) != std::string::npos, option);
  }
}

void CommandLineTest::badCommandLines_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("mentions");
  QTest::newRow("unknown option") << "--frobnicate"
                                  << "frobnicate";
  QTest::newRow("unknown short option") << "-x"
                                        << "x";
  QTest::newRow("stray argument") << "extra"
                                  << "extra";
  QTest::newRow("missing value") << "--settings-dir"
                                 << "settings-dir";
  // Unlike the row above, a value is present here but empty; both must be refused.
  QTest::newRow("empty folder") << "--settings-dir="
                                << "settings-dir";
  QTest::newRow("bad output") << "--output wayland"
                              << "wayland";
  QTest::newRow("both modes") << "--simulate r --headless"
                              << "together";
  QTest::newRow("quit with a mode") << "--quit --headless"
                                    << "--quit cannot be used with --headless";
  QTest::newRow("quit with a folder") << "--quit --settings-dir d"
                                      << "settings-dir";
  QTest::newRow("bad screen") << "--simulate r --screen 800"
                              << "800";
  // The form is right, width 0 and height 600, but a zero side is refused.
  QTest::newRow("zero screen") << "--simulate r --screen 0x600"
                               << "0x600";
  QTest::newRow("bad cursor") << "--simulate r --cursor 1;2"
                              << "1;2";
  QTest::newRow("screen without simulate") << "--screen 800x600"
                                           << "--simulate";
  QTest::newRow("cursor without simulate") << "--headless --cursor 1,2"
                                           << "--simulate";
  // x11 is a valid output by itself, so the refusal comes from the combination.
  QTest::newRow("output with simulate") << "--simulate r --output x11"
                                        << "--simulate";
}

void CommandLineTest::badCommandLines() {
  QFETCH(QString, line);
  QFETCH(QString, mentions);
  const CommandLine parsed = Parse(line);
  QVERIFY(parsed.mode == RunMode::kError);
  QVERIFY2(QString::fromStdString(parsed.error).contains(mentions), parsed.error.c_str());
  // The message must stay on one line.
  QVERIFY(parsed.error.find('\n') == std::string::npos);
}

void CommandLineTest::settingsFolder() {
  QCOMPARE(DefaultSettingsDir("/x/conf", "/home/u"), fs::path("/x/conf/Quillaro"));
  QCOMPARE(DefaultSettingsDir(nullptr, "/home/u"), fs::path("/home/u/.config/Quillaro"));
  // An empty or relative first argument counts as not set, and the folder falls back to .config
  // below the second one.
  QCOMPARE(DefaultSettingsDir("", "/home/u"), fs::path("/home/u/.config/Quillaro"));
  QCOMPARE(DefaultSettingsDir("relative/conf", "/home/u"), fs::path("/home/u/.config/Quillaro"));
  // With neither given, the result is relative to the current directory.
  QCOMPARE(DefaultSettingsDir(nullptr, nullptr), fs::path("./.config/Quillaro"));

  QTemporaryDir tmp;
  const fs::path root(tmp.path().toStdString());
  std::string error;
  const fs::path nested = root / "conf" / "Quillaro";
  // Neither conf nor Quillaro exists yet, so both levels have to be created.
  QVERIFY(PrepareSettingsDir(nested, error));
  QVERIFY(fs::is_directory(nested));
  QVERIFY(PrepareSettingsDir(nested, error));  // already there

  const fs::path file = root / "plain-file";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // next call.
  std::ofstream(file) << "x";
  QVERIFY(!PrepareSettingsDir(file, error));
  QVERIFY(error.find(file.string()) != std::string::npos);
  QVERIFY(!PrepareSettingsDir(file / "below", error));
  // The string is reused, but the message of the call before named only plain-file, so this word
  // shows that the error was set anew.
  QVERIFY(error.find("below") != std::string::npos);
}

// The help and the man page as built list exactly the options the parser takes, each as an
// item of the page's OPTIONS section.
void CommandLineTest::helpAndManPageAgree() {
  const std::vector<std::string> names = CommandLineOptionNames(CliProgram::kQuillaro);
  const std::set<std::string> parserNames(names.begin(), names.end());
  QCOMPARE(parserNames.size(), names.size());
  for (const char* name : {"-h", "--help", "--settings-dir", "--quit"}) {
    QVERIFY2(parserNames.contains(name), name);
  }

  QFile manPage(QStringLiteral(QUILLARO_MAN_PAGE_SOURCE));
  QVERIFY2(manPage.open(QIODevice::ReadOnly | QIODevice::Text), QUILLARO_MAN_PAGE_SOURCE);
  const QStringList lines = QString::fromUtf8(manPage.readAll()).split(u'\n');
  std::set<std::string> manNames;
  const QRegularExpression optionName(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
  bool inOptions = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith(QStringLiteral(".SH"))) inOptions = lines[i] == ".SH OPTIONS";
    if (!inOptions || lines[i] != ".TP" || i + 1 == lines.size()) continue;
    QString tag = lines[i + 1];
    tag.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    for (const QRegularExpressionMatch& match : optionName.globalMatch(tag)) {
      manNames.insert(match.captured().toStdString());
    }
  }
  std::string differences;
  for (const std::string& name : parserNames) {
    if (!manNames.contains(name)) differences += " not in the man page: " + name;
  }
  for (const std::string& name : manNames) {
    if (!parserNames.contains(name)) differences += " not in the parser: " + name;
  }
  QVERIFY2(differences.empty(), differences.c_str());

  // Every line of the help fits a terminal of 80 columns.
  for (const QString& line : QString::fromStdString(HelpText(CliProgram::kQuillaro)).split(u'\n')) {
    QVERIFY2(line.size() < 80, qPrintable(line));
  }
}

// Uses QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
