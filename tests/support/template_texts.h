// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The texts every control of the settings windows can show, for the checks that they show
// whole in each front end's dialog font: the templates' own texts, and what the page
// models put into their controls, made with the models' own formatting (the assignment
// rows of every button type, stick mode, slow and turbo mark and suffix; the stick
// dialogs' labels with every button number; the values of the live displays; the
// drop-down lists' items; the detection dialog's extra lines).
//
// Core only, so that every front end's tests can use it.
#pragma once

#include <string>
#include <vector>

#include "pages/dialog_templates.h"

namespace quillaro::test {

struct ControlTexts {
  int id;
  // The texts the control may show; a drop-down list shows them all as its items.
  std::vector<std::string> texts;
  // A row whose text is made from the user's data (an assignment, a favourite's name)
  // may be too long for any form of the font; it then shows whole as its tooltip.
  bool mayNeedTooltip = false;
};

// The controls with an identifier of `tmpl` whose texts a model sets, or that a test
// should fill with long data (the favourites list), with their texts. Fixed texts of the
// template (controls without an identifier, and those no model changes) are the
// template's own.
std::vector<ControlTexts> TextsOf(const DialogTemplate& tmpl);

// Favourite names for the list: a usual one and two that no list row can show.
std::vector<std::string> LongFavouriteNames();

// Every template of the settings windows.
std::vector<const DialogTemplate*> AllTemplates();

}  // namespace quillaro::test
