#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace lintara {

enum class FileAccess { Normal, OwnerOnly };

// Writes the whole file through a temporary file in the same folder that is flushed and then
// renamed over the old one, so a failed write leaves the old file as it was. On failure the
// message names the file and the system's reason.
Outcome writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                            FileAccess access = FileAccess::Normal);

// Puts `temporary`, a finished file that another writer made beside `file`, in its place the same
// way: synced, renamed over `file`, the folder synced. On failure the temporary file is removed
// (unless it is no regular file) and the message names `file`.
Outcome replaceWithFinishedFile(const std::filesystem::path& temporary,
                                const std::filesystem::path& file);

// The call that forces an open file's or folder's data to the disk: fsync by default, returning
// 0 or -1 with errno set. The writer syncs the temporary file before the rename and the folder
// after it; a test puts a recorder in its place to see that. Returns the call it replaces; an
// empty call puts fsync back.
using SyncCall = std::function<int(int descriptor)>;
SyncCall replaceSyncCall(SyncCall call);

} // namespace lintara
