#pragma once

#include <string>
#include <utility>

namespace lintara {

// The result of a step that is either done or stopped for a reason the user is told: reading or
// writing a file, building the image, choosing the data folder. On failure `message` says what
// and where, in words for the user. Results with more than two ends (a load that found no file, a
// program that timed out) keep their own status and carry their message beside it.
struct [[nodiscard]] Outcome {
    bool ok = true;
    std::string message;

    static Outcome done() { return {}; }
    static Outcome failure(std::string message) { return {false, std::move(message)}; }
};

} // namespace lintara
