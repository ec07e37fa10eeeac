#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lintara {

// Outcome of a file write; on failure `message` names the file and the system's reason.
struct WriteResult {
    bool ok = true;
    std::string message;

    static WriteResult failure(std::string message) { return {false, std::move(message)}; }
};

enum class FileAccess { Normal, OwnerOnly };

// Writes the whole file through a temporary file in the same folder that is flushed and then
// renamed over the old one, so a failed write leaves the old file as it was.
WriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                FileAccess access = FileAccess::Normal);

// Reads a whole file; on failure `error` names the file and the reason.
bool readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

} // namespace lintara
