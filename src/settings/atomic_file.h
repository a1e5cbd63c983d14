// Whole-file replacement that never leaves a file half written.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillaro {

// Replaces the file at path with contents: writes a temporary file in the same folder,
// flushes it to the disk, then renames it over the old one. false when any step fails; the
// old file is then unchanged and no temporary file is left behind. A file whose
// permissions grant no write access counts as read-only and is not replaced, so a file the
// user protected stays as it is; a replaced file keeps its permissions.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace quillaro
