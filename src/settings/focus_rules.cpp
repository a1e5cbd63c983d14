// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/focus_rules.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

#include "settings/profile.h"
#include "settings/text_encoding.h"

namespace quillaro {
namespace {

constexpr std::string_view kEnabledKey = "bEnabled";
enum class Field { kProgram, kTitle, kFavourite };
struct FieldKey {
  std::string_view prefix;
  Field field;
};
constexpr FieldKey kFieldKeys[] = {
    {"Program", Field::kProgram},
    {"Title", Field::kTitle},
    {"Favourite", Field::kFavourite},
};

// "Program12" and the like: the field and the rule's number (1 or more, plain digits).
std::optional<std::pair<Field, std::uint32_t>> ParseRuleKey(std::string_view key) {
  for (const FieldKey& f : kFieldKeys) {
    if (key.size() <= f.prefix.size() || !EqualsNoCase(key.substr(0, f.prefix.size()), f.prefix))
      continue;
    const std::string_view digits = key.substr(f.prefix.size());
    if (digits.front() < '1' || digits.front() > '9') return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return std::pair{f.field, number};
  }
  return std::nullopt;
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

}  // namespace

FocusRules ReadFocusRules(const ProfileFile& profile) {
  FocusRules result;
  result.enabled = profile.GetProfileInt(kFocusRulesSection, kEnabledKey, 0) != 0;
  std::map<std::uint32_t, FocusRule> numbered;
  for (const auto& [key, value] : profile.SectionEntries(kFocusRulesSection)) {
    const auto parsed = ParseRuleKey(key);
    if (!parsed) continue;
    FocusRule& rule = numbered[parsed->second];
    switch (parsed->first) {
      case Field::kProgram:
        rule.program = value;
        break;
      case Field::kTitle:
        rule.title = value;
        break;
      case Field::kFavourite:
        rule.favourite = value;
        break;
    }
  }
  result.rules.reserve(numbered.size());
  for (auto& [number, rule] : numbered) result.rules.push_back(std::move(rule));
  return result;
}

void WriteFocusRules(const FocusRules& rules, ProfileFile& profile) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(1 + 3 * rules.rules.size());
  entries.emplace_back(std::string(kEnabledKey), rules.enabled ? "1" : "0");
  for (std::size_t i = 0; i < rules.rules.size(); ++i) {
    const FocusRule& rule = rules.rules[i];
    const std::string number = std::to_string(i + 1);
    entries.emplace_back("Program" + number, OneLine(rule.program));
    entries.emplace_back("Title" + number, OneLine(rule.title));
    entries.emplace_back("Favourite" + number, OneLine(rule.favourite));
  }
  profile.WriteSection(kFocusRulesSection, entries, [](std::string_view key) {
    return EqualsNoCase(key, kEnabledKey) || ParseRuleKey(key).has_value();
  });
}

bool RenameFavouriteInRules(FocusRules& rules, std::string_view oldName,
                            const std::string& newName) {
  bool renamed = false;
  for (FocusRule& rule : rules.rules) {
    if (!EqualsNoCase(rule.favourite, oldName) || rule.favourite == newName) continue;
    rule.favourite = newName;
    renamed = true;
  }
  return renamed;
}

}  // namespace quillaro
