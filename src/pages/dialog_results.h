// The results with which dialogs and message boxes end, as the platform numbers them.
#pragma once

namespace quillaro {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

}  // namespace quillaro
