// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/man_page.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace quillaro {

namespace {

constexpr std::size_t kManPageWidth = 79;
constexpr std::string_view kOptionItem = "@option ";
constexpr std::string_view kBackendList = "@output-backends";
constexpr std::string_view kSynopsis = "@synopsis";

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '-' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// ".BI \-\-screen " W" x H": the name in bold, the value's capitals in italics.
std::string Tag(const CliOption& option) {
  if (option.valueName.empty()) {
    if (option.names.size() == 1) return ".B " + Escaped(option.names[0]);
    std::string tag = ".BR";
    for (std::size_t i = 0; i < option.names.size(); ++i) {
      tag += ' ';
      if (i > 0) tag += "\", \" ";
      tag += Escaped(option.names[i]);
    }
    return tag;
  }
  std::string tag = ".BI " + Escaped(option.names.back());
  bool first = true;
  std::string_view rest = option.valueName;
  while (!rest.empty()) {
    const bool capitals = std::isupper(static_cast<unsigned char>(rest.front())) != 0;
    std::size_t length = 0;
    while (length < rest.size() &&
           (std::isupper(static_cast<unsigned char>(rest[length])) != 0) == capitals) {
      ++length;
    }
    const std::string run = Escaped(rest.substr(0, length));
    tag += first ? " \" " + run + "\"" : " " + run;
    first = false;
    rest.remove_prefix(length);
  }
  return tag;
}

// `text` filled into lines of at most kManPageWidth characters where the words allow it.
std::vector<std::string> Filled(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > kManPageWidth) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> BackendList(CliProgram program) {
  const std::vector<const OutputBackend*> backends = ProgramOutputBackends(program);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < backends.size(); ++i) {
    lines.push_back(".B " + Escaped(backends[i]->name));
    const std::string_view after = i + 1 == backends.size()   ? "."
                                   : i + 2 == backends.size() ? " or"
                                                              : ",";
    std::string item(1, '(');
    item += Escaped(backends[i]->description);
    item += ')';
    item += after;
    for (std::string& line : Filled(item)) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

// "\fIW\fRx\fIH\fR": the value's capitals in italics.
std::string ValueText(std::string_view valueName) {
  std::string text;
  bool italic = false;
  for (char c : valueName) {
    const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
    if (capital != italic) text += capital ? "\\fI" : "\\fR";
    italic = capital;
    text += c;
  }
  if (italic) text += "\\fR";
  return text;
}

// One line for each mode: the program, the option that asks for the mode, and the options
// the mode takes besides it.
std::vector<std::string> Synopsis(CliProgram program) {
  const std::vector<ListedCliOption> options = ProgramOptions(program);
  const auto find = [&options](CliOptionId id) -> const CliOption& {
    return std::find_if(options.begin(), options.end(),
                        [id](const ListedCliOption& listed) { return listed.id == id; })
        ->option;
  };
  std::vector<std::string> lines;
  for (RunMode mode : ProgramModes(program)) {
    if (!lines.empty()) lines.emplace_back(".br");
    std::string head = ".B " + std::string(CliProgramName(program));
    std::string rest;
    const std::optional<CliOptionId> chooser = ModeOption(program, mode);
    if (chooser) {
      const CliOption& option = find(*chooser);
      head += ' ';
      head += Escaped(option.names.back());
      if (!option.valueName.empty()) rest = ValueText(option.valueName);
    }
    lines.push_back(head);
    for (const ListedCliOption& listed : options) {
      if (listed.id == chooser || !ModeTakes(program, mode, listed.id)) continue;
      if (!rest.empty()) rest += ' ';
      rest += "[\\fB";
      rest += Escaped(listed.option.names.back());
      rest += "\\fR";
      if (!listed.option.valueName.empty()) {
        rest += ' ';
        rest += ValueText(listed.option.valueName);
      }
      rest += ']';
    }
    for (std::string& line : Filled(rest)) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::optional<std::string> FillManPageOptions(std::string_view page, CliProgram program,
                                              std::string& error) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= page.size();) {
    std::size_t end = page.find('\n', start);
    if (end == std::string_view::npos) end = page.size();
    lines.emplace_back(page.substr(start, end - start));
    start = end + 1;
  }

  const auto section = std::find(lines.begin(), lines.end(), ".SH OPTIONS");
  if (section == lines.end()) {
    error = "the page has no OPTIONS section";
    return std::nullopt;
  }
  const auto sectionEnd = std::find_if(
      section + 1, lines.end(), [](const std::string& line) { return line.starts_with(".SH"); });

  // The section's own lines before the first item, then each item's text by name.
  std::vector<std::string> intro;
  std::map<std::string, std::vector<std::string>, std::less<>> items;
  std::vector<std::string>* current = &intro;
  for (auto line = section + 1; line != sectionEnd; ++line) {
    if (line->starts_with(kOptionItem)) {
      const std::string name = line->substr(kOptionItem.size());
      if (items.contains(name)) {
        error = "the option " + name + " has two items";
        return std::nullopt;
      }
      current = &items[name];
      continue;
    }
    current->push_back(*line);
  }

  std::vector<std::string> filled(lines.begin(), section + 1);
  filled.insert(filled.end(), intro.begin(), intro.end());
  for (const ListedCliOption& listed : ProgramOptions(program)) {
    const std::string name =
        listed.option.names.back().substr(listed.option.names.back().find_first_not_of('-'));
    const auto item = items.find(name);
    if (item == items.end()) {
      error = "the option " + listed.option.names.back() + " has no item";
      return std::nullopt;
    }
    filled.emplace_back(".TP");
    filled.push_back(Tag(listed.option));
    for (const std::string& line : item->second) {
      if (line == kBackendList) {
        const std::vector<std::string> backends = BackendList(program);
        filled.insert(filled.end(), backends.begin(), backends.end());
      } else if (line.starts_with('@')) {
        error = "an unknown line in the item of " + name + ": " + line;
        return std::nullopt;
      } else {
        filled.push_back(line);
      }
    }
    items.erase(item);
  }
  if (!items.empty()) {
    error = "an item for an option the program does not have: " + items.begin()->first;
    return std::nullopt;
  }
  filled.insert(filled.end(), sectionEnd, lines.end());

  std::string text;
  for (std::size_t i = 0; i < filled.size(); ++i) {
    if (i > 0) text += '\n';
    if (filled[i] != kSynopsis) {
      text += filled[i];
      continue;
    }
    const std::vector<std::string> synopsis = Synopsis(program);
    for (std::size_t j = 0; j < synopsis.size(); ++j) {
      if (j > 0) text += '\n';
      text += synopsis[j];
    }
  }
  return text;
}

}  // namespace quillaro
