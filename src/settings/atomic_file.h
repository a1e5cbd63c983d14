// Whole-file replacement that never leaves a file half written.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillaro {

// Replaces the file at path with contents: writes a temporary file in the same folder,
// flushes it to the disk, then renames it over the old one. false when any step fails; the
// old file is then unchanged and no temporary file is left behind. A file whose
// permissions grant no write access (on Windows: a read-only file) counts as read-only and
// is not replaced, so a file the user protected stays as it is; on POSIX systems a
// replaced file keeps its permissions.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Whether a folder entry's name is one the writer gives its temporary files: "." followed
// by (the start of) the target's name, ".tmp" and eight characters of 0-9 and a-z. Only an
// interrupted process leaves such a file behind.
bool IsTemporaryFileName(const std::filesystem::path& fileName);

}  // namespace quillaro
