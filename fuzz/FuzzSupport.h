#pragma once

// What every fuzz target shares: the input turned into files in a scratch folder, and the way a
// failed property stops the run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lintara::fuzz {

std::string_view asText(const std::uint8_t* data, std::size_t size);

// A folder of this process under the system's temporary folder, emptied at the first call and
// removed at exit. The readers take paths, so every input becomes a file in it.
const std::filesystem::path& scratchFolder();

// Writes `bytes` as `name` in the scratch folder (under `subfolder` when given) and returns the
// file's path. Empty `bytes` with `absentWhenEmpty` removes the file instead: the reader sees a
// missing file.
std::filesystem::path inputFile(std::string_view name, std::string_view bytes,
                                std::string_view subfolder = {}, bool absentWhenEmpty = false);

// Where one input holds several files: the parts between separator lines, at most `count`
// (the last part keeps any further separators).
inline constexpr std::string_view kFileSeparator = "\n=====\n";
std::vector<std::string_view> splitInput(std::string_view input, std::size_t count);

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// A property failed: prints what and aborts, so libFuzzer keeps the input as a crash.
[[noreturn]] void propertyFailed(std::string_view what, std::string_view detail = {});

inline void require(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds) propertyFailed(what, detail);
}

} // namespace lintara::fuzz
