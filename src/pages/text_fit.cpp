// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/text_fit.h"

namespace quillaro {

TextFit ChooseTextForm(const std::function<bool(const TextForm&)>& fits,
                       std::span<const TextForm> forms) {
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (fits(forms[i])) return {i, true};
  }
  return {0, false};
}

}  // namespace quillaro
