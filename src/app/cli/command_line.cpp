// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace quillaro {

namespace {

// A decimal integer that fills `text` exactly (no sign unless `allowSign`, no spaces).
bool ParseInt(std::string_view text, bool allowSign, std::int32_t& value) {
  if (text.empty()) return false;
  if (!allowSign && (text.front() < '0' || text.front() > '9')) return false;
  if (text.front() == '+') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Two integers around the first of `separators`; the outputs change only on success.
bool ParsePair(std::string_view text, std::string_view separators, bool allowSign,
               std::int32_t& first, std::int32_t& second) {
  const std::size_t at = text.find_first_of(separators);
  if (at == std::string_view::npos) return false;
  std::int32_t a = 0;
  std::int32_t b = 0;
  if (!ParseInt(text.substr(0, at), allowSign, a) || !ParseInt(text.substr(at + 1), allowSign, b)) {
    return false;
  }
  first = a;
  second = b;
  return true;
}

struct OptionDefinition {
  CliOptionId id;
  std::vector<std::string_view> names;  // without dashes; a letter is written "-h"
  std::string_view valueName;           // empty: the option takes no value
  // "{/}" stands for the program's folder separator. The --output description is made
  // from the backends.
  std::string_view description;
  std::optional<RunMode> chooses;  // the mode the option asks for
  std::vector<RunMode> takenIn;    // the modes that take it besides its own
  std::string_view emptyValue;     // what an empty value lacks: "needs a folder"
};

// Every option, in the order --help lists them.
const OptionDefinition kOptions[] = {
    {CliOptionId::kSettingsDir,
     {"settings-dir"},
     "DIR",
     "the folder that holds Quillaro.ini and ButtonSetting{/}",
     std::nullopt,
     {RunMode::kDesktop, RunMode::kHeadless, RunMode::kSimulate},
     "needs a folder"},
    {CliOptionId::kOutput,
     {"output"},
     "KIND",
     "",
     std::nullopt,
     {RunMode::kDesktop, RunMode::kHeadless},
     ""},
    {CliOptionId::kHeadless,
     {"headless"},
     "",
     "run the engine without tray or windows until SIGINT/SIGTERM",
     RunMode::kHeadless,
     {},
     ""},
    {CliOptionId::kQuit,
     {"quit"},
     "",
     "ask the running copy to end, as its menu's exit does",
     RunMode::kQuit,
     {},
     ""},
    {CliOptionId::kSimulate,
     {"simulate"},
     "REPLAY",
     "run the recorded controller of REPLAY (JSON Lines) on virtual time and print the "
     "output calls",
     RunMode::kSimulate,
     {},
     "needs a replay file"},
    {CliOptionId::kScreen,
     {"screen"},
     "WxH",
     "the screen size (default 1024x768)",
     std::nullopt,
     {RunMode::kSimulate},
     ""},
    {CliOptionId::kCursor,
     {"cursor"},
     "X,Y",
     "where the cursor starts (default: the screen's centre)",
     std::nullopt,
     {RunMode::kSimulate},
     ""},
    {CliOptionId::kHelp, {"h", "help"}, "", "show this help and exit", RunMode::kHelp, {}, ""},
    {CliOptionId::kVersion,
     {"version"},
     "",
     "show the version and exit",
     RunMode::kVersion,
     {},
     ""},
};

// When two options that choose a mode are given, the first of these wins (and refuses the
// other where it cannot take it).
constexpr RunMode kModePrecedence[] = {RunMode::kHelp,     RunMode::kVersion,  RunMode::kQuit,
                                       RunMode::kSimulate, RunMode::kHeadless, RunMode::kDesktop};

// How a program words two faults: each program keeps the wording that its users, and the
// scripts that read its messages, have always seen.
struct FaultWording {
  // "unknown option 'bogus'" rather than "unknown option '--bogus'".
  bool unknownOptionWithoutDashes = false;
  // A value missing at the end is an empty one ("--settings-dir needs a folder") rather
  // than "missing value after '--settings-dir'".
  bool missingValueIsEmpty = false;
};

struct ProgramDefinition {
  CliProgram program;
  std::string_view name;
  std::vector<CliOptionId> options;  // in the order its help lists them
  std::vector<RunMode> modes;        // the first is the one without a mode option...
  bool needsModeOption;              // ...unless there is none: one must be asked for
  // Other spellings of an option, taken as they are.
  std::vector<std::pair<std::string_view, CliOptionId>> spellings;
  char folderSeparator;
  std::optional<OutputSystem> outputSystem;  // whose backends --output takes
  std::vector<std::string_view> folderRule;  // the default settings folder
  std::string_view usage;                    // after "Usage: NAME"
  std::string_view about;                    // the lines under the usage
  std::string_view exitStatus;               // the closing paragraph
  FaultWording wording;
};

const ProgramDefinition kPrograms[] = {
    {CliProgram::kQuillaro,
     "quillaro",
     {CliOptionId::kSettingsDir, CliOptionId::kOutput, CliOptionId::kHeadless, CliOptionId::kQuit,
      CliOptionId::kSimulate, CliOptionId::kScreen, CliOptionId::kCursor, CliOptionId::kHelp,
      CliOptionId::kVersion},
     {RunMode::kDesktop, RunMode::kHeadless, RunMode::kSimulate, RunMode::kQuit},
     false,
     {},
     '/',
     OutputSystem::kLinux,
     {"$XDG_CONFIG_HOME/Quillaro", "or ~/.config/Quillaro"},
     " [OPTION]...",
     "Lets a game controller drive the mouse and the keyboard. Without options the\n"
     "program starts in the notification area; started again, it opens the settings\n"
     "window of the running copy.\n",
     "Exit status: 0 on success; 1 after a fatal controller error, when --quit finds\n"
     "no running copy, or when a running copy does not answer; 2 on a bad command\n"
     "line, an unusable settings folder, no usable X display, an output that cannot\n"
     "start, or a settings folder or output that the running copy does not use\n"
     "(--simulate: 2 for a fault of the replay too).\n",
     {.unknownOptionWithoutDashes = true, .missingValueIsEmpty = false}},
    {CliProgram::kQuillaroExe,
     "Quillaro",
     {CliOptionId::kSettingsDir, CliOptionId::kQuit, CliOptionId::kHelp, CliOptionId::kVersion},
     {RunMode::kDesktop, RunMode::kQuit},
     false,
     {{"/?", CliOptionId::kHelp}},
     '\\',
     std::nullopt,
     {"the program's folder when Quillaro.ini", "stands beside it, else %APPDATA%\\Quillaro"},
     " [OPTION]...",
     "Lets a game controller drive the mouse and the keyboard. Without options the\n"
     "program starts in the notification area; started again, it opens the settings\n"
     "window of the running copy.\n",
     "Exit status: 0 on success; 1 after a fatal controller error or when --quit\n"
     "finds no running copy; 2 on a bad command line or an unusable settings folder.\n",
     {.unknownOptionWithoutDashes = false, .missingValueIsEmpty = true}},
    {CliProgram::kQuillaroSim,
     "quillaro-sim",
     {CliOptionId::kSimulate, CliOptionId::kSettingsDir, CliOptionId::kScreen, CliOptionId::kCursor,
      CliOptionId::kHelp, CliOptionId::kVersion},
     {RunMode::kSimulate},
     true,
     {},
     '\\',
     std::nullopt,
     {"the program's folder when Quillaro.ini", "stands beside it, else %APPDATA%\\Quillaro"},
     " --simulate REPLAY [OPTION]...",
     "Runs a recorded controller through the input engine on virtual time and prints\n"
     "the output calls, one line each.\n",
     "Exit status: 0 with the trace on standard output; 2 with a message on standard\n"
     "error when the command line, the replay or the settings folder is wrong.\n",
     {.unknownOptionWithoutDashes = false, .missingValueIsEmpty = false}},
};

const ProgramDefinition& Program(CliProgram program) {
  for (const ProgramDefinition& entry : kPrograms) {
    if (entry.program == program) return entry;
  }
  return kPrograms[0];  // not reached: every program is listed
}

const OptionDefinition& Option(CliOptionId id) {
  for (const OptionDefinition& entry : kOptions) {
    if (entry.id == id) return entry;
  }
  return kOptions[0];  // not reached: every option is listed
}

template <typename List, typename Value>
bool Contains(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool HasOption(const ProgramDefinition& program, CliOptionId id) {
  return Contains(program.options, id);
}

bool Takes(const ProgramDefinition& program, RunMode mode, CliOptionId id) {
  if (!HasOption(program, id) || !Contains(program.modes, mode)) return false;
  const OptionDefinition& option = Option(id);
  return option.chooses == mode || Contains(option.takenIn, mode);
}

// "--settings-dir", "-h": the option's name as the help writes it.
std::string Written(std::string_view name) {
  return (name.size() == 1 ? "-" : "--") + std::string(name);
}

std::string Written(const OptionDefinition& option) {
  return Written(*(option.names.end() - 1));
}

// The option that asks for `mode` in `program`; nullptr for its mode without options.
const OptionDefinition* Chooser(const ProgramDefinition& program, RunMode mode) {
  for (CliOptionId id : program.options) {
    if (Option(id).chooses == mode) return &Option(id);
  }
  return nullptr;
}

// The modes of the program that take the option, each asked for by an option; empty when
// a mode without options takes it too.
std::vector<const OptionDefinition*> OnlyChosenModesTake(const ProgramDefinition& program,
                                                         CliOptionId id) {
  std::vector<const OptionDefinition*> choosers;
  for (RunMode mode : program.modes) {
    if (!Takes(program, mode, id)) continue;
    const OptionDefinition* chooser = Chooser(program, mode);
    if (chooser == nullptr) return {};
    choosers.push_back(chooser);
  }
  return choosers;
}

std::string Joined(const std::vector<std::string>& words, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? last : ", ";
    text += words[i];
  }
  return text;
}

std::string Description(const ProgramDefinition& program, const OptionDefinition& option) {
  std::string text;
  if (option.id == CliOptionId::kOutput) {
    std::vector<std::string> backends;
    for (const OutputBackend* backend : ProgramOutputBackends(program.program)) {
      backends.push_back(std::string(backend->name) + " (" + std::string(backend->description) +
                         ")");
    }
    text = "where the input goes: " + Joined(backends, " or ");
  } else {
    text = option.description;
    if (const std::size_t at = text.find("{/}"); at != std::string::npos) {
      text.replace(at, 3, 1, program.folderSeparator);
    }
  }
  // An option that only a mode asked for by an option takes says so, where the program
  // has other modes.
  if (!option.chooses && program.modes.size() > 1) {
    std::vector<std::string> choosers;
    for (const OptionDefinition* chooser : OnlyChosenModesTake(program, option.id)) {
      choosers.push_back(Written(*chooser));
    }
    if (!choosers.empty()) text = "with " + Joined(choosers, " or ") + ": " + text;
  }
  return text;
}

CommandLine Fail(std::string error) {
  CommandLine result;
  result.mode = RunMode::kError;
  result.error = std::move(error);
  return result;
}

// Why `program` in `mode` refuses the given option `refused`.
std::string Refusal(const ProgramDefinition& program, RunMode mode,
                    const OptionDefinition& refused) {
  const OptionDefinition* chooser = Chooser(program, mode);
  // --quit takes nothing: it asks another copy, which keeps its own settings and output.
  if (chooser != nullptr && mode == RunMode::kQuit) {
    return Written(*chooser) + " cannot be used with " + Written(refused);
  }
  if (chooser != nullptr && refused.chooses) {
    return Written(*chooser) + " and " + Written(refused) + " cannot be used together";
  }
  std::vector<std::string> choosers;
  for (const OptionDefinition* other : OnlyChosenModesTake(program, refused.id)) {
    choosers.push_back(Written(*other));
  }
  if (!choosers.empty()) return Written(refused) + " is only used with " + Joined(choosers, " or ");
  if (chooser == nullptr) return Written(refused) + " cannot be used here";
  return Written(refused) + " cannot be used with " + Written(*chooser);
}

// Reads the value of `option` into `result`; false, with `result` failed, on a bad one.
bool TakeValue(const ProgramDefinition& program, const OptionDefinition& option,
               const std::string& value, CommandLine& result) {
  if (value.empty() && !option.emptyValue.empty()) {
    result = Fail(Written(option) + " " + std::string(option.emptyValue));
    return false;
  }
  switch (option.id) {
    case CliOptionId::kSettingsDir:
      result.settingsDir = value;
      return true;
    case CliOptionId::kOutput: {
      const OutputBackend* backend = FindOutputBackend(value, *program.outputSystem);
      if (backend == nullptr) {
        std::vector<std::string> names;
        for (const OutputBackend* known : ProgramOutputBackends(program.program)) {
          names.emplace_back(known->name);
        }
        result =
            Fail("bad --output value '" + value + "' (expected " + Joined(names, " or ") + ")");
        return false;
      }
      result.output = backend;
      result.outputGiven = true;
      return true;
    }
    case CliOptionId::kSimulate:
      result.simulate.replayPath = value;
      return true;
    case CliOptionId::kScreen:
      if (!ParseScreenSize(value, result.simulate.screenWidth, result.simulate.screenHeight)) {
        result = Fail("bad --screen value '" + value + "' (expected WxH, for example 1024x768)");
        return false;
      }
      return true;
    case CliOptionId::kCursor: {
      std::int32_t x = 0;
      std::int32_t y = 0;
      if (!ParseCursorPos(value, x, y)) {
        result = Fail("bad --cursor value '" + value + "' (expected X,Y, for example 512,384)");
        return false;
      }
      result.simulate.cursorX = x;
      result.simulate.cursorY = y;
      return true;
    }
    case CliOptionId::kHeadless:
    case CliOptionId::kQuit:
    case CliOptionId::kHelp:
    case CliOptionId::kVersion:
      return true;
  }
  return true;
}

}  // namespace

bool ParseScreenSize(const std::string& text, std::int32_t& width, std::int32_t& height) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  if (!ParsePair(text, "xX", false, w, h) || w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

bool ParseCursorPos(const std::string& text, std::int32_t& x, std::int32_t& y) {
  return ParsePair(text, ",", true, x, y);
}

std::string_view CliProgramName(CliProgram program) {
  return Program(program).name;
}

CommandLine ParseCommandLine(CliProgram which, const std::vector<std::string>& arguments) {
  const ProgramDefinition& program = Program(which);
  // Each option given, with its last value.
  std::vector<std::pair<const OptionDefinition*, std::string>> given;
  auto give = [&given](const OptionDefinition& option, std::string value) {
    for (auto& [known, last] : given) {
      if (known == &option) {
        last = std::move(value);
        return;
      }
    }
    given.emplace_back(&option, std::move(value));
  };

  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded) {
      const auto spelling =
          std::find_if(program.spellings.begin(), program.spellings.end(),
                       [&argument](const auto& entry) { return entry.first == argument; });
      if (spelling != program.spellings.end()) {
        give(Option(spelling->second), "");
        continue;
      }
      if (argument == "--") {
        optionsEnded = true;
        continue;
      }
    }
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      return Fail("unexpected argument '" + argument + "'");
    }
    const std::size_t dashes = argument[1] == '-' ? 2 : 1;
    const std::size_t equals = argument.find('=');
    const std::string written = argument.substr(0, equals);
    const std::string name = written.substr(dashes);
    const OptionDefinition* option = nullptr;
    for (CliOptionId id : program.options) {
      if (Contains(Option(id).names, name)) option = &Option(id);
    }
    if (option == nullptr) {
      return Fail("unknown option '" +
                  (program.wording.unknownOptionWithoutDashes ? name : written) + "'");
    }
    if (option->valueName.empty()) {
      if (equals != std::string::npos) return Fail("option '" + written + "' takes no value");
      give(*option, "");
    } else if (equals != std::string::npos) {
      give(*option, argument.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      give(*option, arguments[++i]);
    } else if (program.wording.missingValueIsEmpty && !option->emptyValue.empty()) {
      give(*option, "");
    } else {
      return Fail("missing value after '" + written + "'");
    }
  }

  auto isGiven = [&given](CliOptionId id) {
    return std::any_of(given.begin(), given.end(),
                       [id](const auto& entry) { return entry.first->id == id; });
  };
  std::optional<RunMode> mode;
  for (RunMode candidate : kModePrecedence) {
    const OptionDefinition* chooser = Chooser(program, candidate);
    if (chooser != nullptr && isGiven(chooser->id)) {
      mode = candidate;
      break;
    }
  }
  if (mode == RunMode::kHelp || mode == RunMode::kVersion) {
    CommandLine result;
    result.mode = *mode;
    return result;
  }
  if (!mode) {
    if (program.needsModeOption) {
      const OptionDefinition& chooser = *Chooser(program, program.modes.front());
      return Fail(Written(chooser) + " " + std::string(chooser.valueName) + " is needed");
    }
    mode = program.modes.front();
  }

  for (CliOptionId id : program.options) {
    if (isGiven(id) && !Takes(program, *mode, id)) return Fail(Refusal(program, *mode, Option(id)));
  }

  CommandLine result;
  result.mode = *mode;
  if (program.outputSystem && Takes(program, *mode, CliOptionId::kOutput)) {
    result.output = &DefaultOutputBackend(*program.outputSystem);
  }
  for (CliOptionId id : program.options) {
    for (const auto& [option, value] : given) {
      if (option->id == id && !TakeValue(program, *option, value, result)) return result;
    }
  }
  return result;
}

std::vector<ListedCliOption> ProgramOptions(CliProgram which,
                                            const std::optional<std::string>& currentFolder) {
  const ProgramDefinition& program = Program(which);
  std::vector<ListedCliOption> listed;
  for (CliOptionId id : program.options) {
    const OptionDefinition& entry = Option(id);
    CliOption option;
    for (std::string_view name : entry.names) option.names.push_back(Written(name));
    for (const auto& [spelling, spelt] : program.spellings) {
      if (spelt == id) option.names.emplace_back(spelling);
    }
    option.valueName = entry.valueName;
    option.description = Description(program, entry);
    if (id == CliOptionId::kSettingsDir) {
      const std::size_t lines = program.folderRule.size();
      for (std::size_t i = 0; i < lines; ++i) {
        option.details.push_back((i == 0 ? "(default: " : "") + std::string(program.folderRule[i]) +
                                 (i + 1 == lines ? ")" : ""));
      }
      if (currentFolder) option.details.push_back("(here: " + *currentFolder + ")");
    }
    listed.push_back({id, std::move(option)});
  }
  return listed;
}

std::string HelpText(CliProgram which, const std::optional<std::string>& currentFolder) {
  const ProgramDefinition& program = Program(which);
  const std::vector<ListedCliOption> listed = ProgramOptions(which, currentFolder);
  CliOptions options;
  for (const ListedCliOption& entry : listed) options.push_back(&entry.option);
  std::string text = "Usage: " + std::string(program.name) + std::string(program.usage) + "\n";
  text += program.about;
  text += "\n" + CliOptionList(options) + "\n";
  text += program.exitStatus;
  return text;
}

std::vector<std::string> CommandLineOptionNames(CliProgram program) {
  std::vector<std::string> names;
  for (const ListedCliOption& entry : ProgramOptions(program)) {
    names.insert(names.end(), entry.option.names.begin(), entry.option.names.end());
  }
  return names;
}

std::vector<RunMode> ProgramModes(CliProgram program) {
  const ProgramDefinition& entry = Program(program);
  return {entry.modes.begin(), entry.modes.end()};
}

bool ModeTakes(CliProgram program, RunMode mode, CliOptionId option) {
  return Takes(Program(program), mode, option);
}

std::optional<CliOptionId> ModeOption(CliProgram program, RunMode mode) {
  const OptionDefinition* chooser = Chooser(Program(program), mode);
  if (chooser == nullptr) return std::nullopt;
  return chooser->id;
}

std::vector<const OutputBackend*> ProgramOutputBackends(CliProgram program) {
  const ProgramDefinition& entry = Program(program);
  if (!entry.outputSystem || !HasOption(entry, CliOptionId::kOutput)) return {};
  return OutputBackendsOn(*entry.outputSystem);
}

}  // namespace quillaro
