// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Texts put together from pieces.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillaro {

// The pieces one after the other. (Appended rather than added with operator+, which GCC 12
// at -O3 wrongly warns about when a literal is added to a temporary.)
inline std::string Concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace quillaro
