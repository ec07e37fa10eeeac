#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <string_view>

namespace lintara {

enum class FileAccess { Normal, OwnerOnly };

// Writes the whole file through a temporary file in the same folder that is flushed and then
// renamed over the old one, so a failed write leaves the old file as it was. On failure the
// message names the file and the system's reason.
Outcome writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                            FileAccess access = FileAccess::Normal);

} // namespace lintara
