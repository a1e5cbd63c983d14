// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The rules that make a favourite current by the window in front, and what the program
// knows of that window.
//
// Stored in the global settings file in a section of their own, "AutoSwitch", which no
// other setting uses:
//
//   [AutoSwitch]
//   bEnabled=1
//   Program1=game.exe
//   Title1=
//   Favourite1=ゲーム
//
// Rules are numbered from 1 in the user's order; a save numbers them 1..n again and
// removes the rule keys it did not write. Reading is forgiving, since the file may be
// edited by hand: rules are taken in the order of their numbers (gaps allowed), a rule
// with any of its three keys is kept (a missing key reads as empty), keys of the section
// that are not rule keys are kept by a save, and nothing else of the file is touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillaro {

class ProfileFile;

struct FocusRule {
  std::string program;    // the executable's file name (X11: or a WM_CLASS name)
  std::string title;      // a part of the window's title; empty: any title
  std::string favourite;  // the favourite it makes current
  friend bool operator==(const FocusRule&, const FocusRule&) = default;
};

struct FocusRules {
  bool enabled = false;
  std::vector<FocusRule> rules;  // the first that matches wins
  friend bool operator==(const FocusRules&, const FocusRules&) = default;
};

// The top-level window in front, as a focus watcher reports it.
struct ForegroundWindow {
  // Tells windows apart: the same window reported again is no change. 0: no window (the
  // desktop, or nothing has the focus).
  unsigned long long id = 0;
  // The names a rule's program may match, the one shown to the user first: the file name
  // of the window's executable where it can be read, then (X11) the two WM_CLASS names.
  std::vector<std::string> programs;
  std::string title;
  // One of this program's own windows, or a dialog they opened.
  bool own = false;
  friend bool operator==(const ForegroundWindow&, const ForegroundWindow&) = default;
};

inline constexpr std::string_view kFocusRulesSection = "AutoSwitch";

FocusRules ReadFocusRules(const ProfileFile& profile);
// Line breaks and NUL in a text (which a line of the file cannot hold) are written as
// spaces.
void WriteFocusRules(const FocusRules& rules, ProfileFile& profile);
// Renames the favourite of every rule that names `oldName` (ASCII case ignored, as
// favourite files are found); whether any did.
bool RenameFavouriteInRules(FocusRules& rules, std::string_view oldName,
                            const std::string& newName);

}  // namespace quillaro
