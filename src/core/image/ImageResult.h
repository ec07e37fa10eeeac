#pragma once

#include <string>

namespace lintara {

// Outcome of building or writing the configuration image; on failure `message` says what and
// where, in words for the user.
struct ImageResult {
    bool ok = true;
    std::string message;

    static ImageResult failure(std::string message) { return {false, std::move(message)}; }
};

} // namespace lintara
