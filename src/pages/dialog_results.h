// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The results with which dialogs and message boxes end, with the values Windows gives
// them, so that the Win32 front end passes them on as they are. windows.h defines the same
// names as macros of the same values; a unit that includes it first uses those.
#pragma once

namespace quillaro {

#ifndef IDOK
inline constexpr int IDOK = 1;
#endif
#ifndef IDCANCEL
inline constexpr int IDCANCEL = 2;
#endif
#ifndef IDYES
inline constexpr int IDYES = 6;
#endif
#ifndef IDNO
inline constexpr int IDNO = 7;
#endif

}  // namespace quillaro
