#pragma once

#include <cstddef>
#include <cstdint>

namespace lintara {

// What the readers accept from a file, so that no input can make them hang or allocate without
// bound. Far above what the tool writes: its largest file, a full BACnet table, is under 1 MiB.
inline constexpr std::uintmax_t kMaxFileBytes = 16u * 1024 * 1024;
// Elements below the document: the tool's files use three levels.
inline constexpr int kMaxXmlDepth = 16;
// One element text or attribute value, in bytes; the longest field the tool stores has 255.
inline constexpr std::size_t kMaxXmlTextBytes = 64u * 1024;

} // namespace lintara
