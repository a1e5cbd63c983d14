// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Whole-file replacement that never leaves a file half written, and the removal of the
// temporary files that an interrupted replacement leaves behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillaro {

// Replaces the file at path with contents: writes a temporary file in the same folder,
// flushes it to the disk, then renames it over the old one. false when any step fails; the
// old file is then unchanged and no temporary file is left behind. A file whose
// permissions grant no write access (on Windows: a read-only file) counts as read-only and
// is not replaced, so a file the user protected stays as it is; on POSIX systems a
// replaced file keeps its permissions. Anything at the path that is not a regular file is
// never replaced.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Whether a folder entry's name is one the writer gives its temporary files: "." followed
// by (the start of) the target's name, ".tmp" and eight characters of 0-9 and a-z. Only an
// interrupted process leaves such a file behind.
bool IsTemporaryFileName(const std::filesystem::path& fileName);

// Removes the temporary files of interrupted replacements directly in `folder` (not in its
// sub-folders): regular files named as IsTemporaryFileName says that no running
// replacement holds (a save in progress, of this or another process, keeps its file).
// Returns how many were removed; a missing or unreadable folder removes nothing.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

}  // namespace quillaro
