#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <string>

namespace lintara {

// Reads a whole regular file of at most kMaxFileBytes into `bytes`; on failure the message names
// the file and the reason.
Outcome readWholeFile(const std::filesystem::path& file, std::string& bytes);

} // namespace lintara
