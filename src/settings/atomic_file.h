// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Whole-file replacement that never leaves a file half written, and the removal of the
// temporary files that an interrupted replacement leaves behind.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quillaro {

// Why a replacement was refused before anything was written. Failures of the system's
// own calls come as its error codes instead (on Windows the common ones are given as
// their std::errc equivalents: a full disk, no access, a write-protected medium).
enum class WriteRefusal {
  kReadOnlyFile = 1,    // its permissions grant no write access
  kNotAFile,            // a folder, a device, a FIFO, a socket
  kDanglingLink,        // a symbolic link whose target does not exist
  kLinkLoop,            // symbolic links that lead round in a circle (or too deep)
  kLinkTargetNotAFile,  // a symbolic link to something other than a regular file
};
const std::error_category& WriteRefusalCategory();
inline std::error_code make_error_code(WriteRefusal refusal) {
  return {static_cast<int>(refusal), WriteRefusalCategory()};
}

// Replaces the file at path with contents: writes a temporary file in the same folder,
// flushes it to the disk, then renames it over the old one. false when any step fails; the
// old file is then unchanged, no temporary file is left behind, and `error` (when given)
// says why. A file whose permissions grant no write access (on Windows: a read-only file)
// counts as read-only and is not replaced, so a file the user protected stays as it is;
// on POSIX systems a replaced file keeps its permissions. Anything at the path that is not
// a regular file is never replaced.
//
// A symbolic link is saved through: the file it leads to (through any chain of links, the
// folders' own links resolved too) is replaced in its own folder, and the link stays as it
// is. A link that leads nowhere, round in a circle, or to anything but a regular file is
// refused, so no file is ever created at a place a link names. On Windows only symbolic
// links are followed; other reparse points (cloud placeholders) are replaced as files.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::error_code* error = nullptr);

// Whether a folder entry's name is one the writer gives its temporary files: "." followed
// by (the start of) the target's name, ".tmp" and eight characters of 0-9 and a-z. Only an
// interrupted process leaves such a file behind.
bool IsTemporaryFileName(const std::filesystem::path& fileName);

// Removes the temporary files of interrupted replacements directly in `folder` (not in its
// sub-folders): regular files named as IsTemporaryFileName says that no running
// replacement holds (a save in progress, of this or another process, keeps its file).
// Returns how many were removed; a missing or unreadable folder removes nothing.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// When `file` is a symbolic link: removes, in the same way, the temporary files that
// interrupted replacements of the file at its end left beside that file (those beside the
// link are its folder's, above). Only files named for that one file are touched, since the
// folder belongs to someone else. Returns how many were removed.
int RemoveStaleTempFilesOfLink(const std::filesystem::path& file);

}  // namespace quillaro

template <>
struct std::is_error_code_enum<quillaro::WriteRefusal> : std::true_type {};
