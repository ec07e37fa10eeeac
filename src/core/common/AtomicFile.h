#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lintara {

enum class FileAccess { Normal, OwnerOnly };

// The one way a file is written. The new bytes go to a temporary file beside the target, made
// under a short unique name (so any legal target name works) without following links, locked
// while it is written; it is synced, renamed over the target and the folder is synced, so a
// failure or a killed run leaves the old file as it was.
//
// - A target that is a link is followed: the file it leads to is replaced, the link stays.
// - The replaced file's permission bits are kept (Normal files; OwnerOnly ones keep only the
//   owner's bits), and its owner and group as far as the process may set them. A new file gets
//   the umask's rights (Normal) or the owner's alone (OwnerOnly).
// - The rename gives the target a new inode: other hard links to the old file keep the old
//   bytes. That is the price of never showing a half-written file.
// - A target that exists but is no regular file (a folder, a FIFO, a device) is refused.
// - The temporary files of writers that were killed are removed the next time the same target
//   is written (isLeftoverOfWrite tells their names).
// On failure the message names the target and the system's reason.
Outcome writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                            FileAccess access = FileAccess::Normal);

// A file being replaced, for a writer that fills it piece by piece: the same steps as
// writeFileAtomically. Not committed, the temporary file goes when the object does.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& file,
                             FileAccess access = FileAccess::Normal);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // A failure to make the temporary file (or a refused target); every later step fails too.
    const Outcome& started() const { return started_; }
    // Appends bytes; a failure is kept and reported by commit.
    void write(std::string_view bytes);
    // Syncs the file, renames it over the target and syncs the folder.
    Outcome commit();

private:
    std::filesystem::path file_;      // as named by the caller, for messages
    std::filesystem::path target_;    // the file replaced (a link followed)
    std::filesystem::path temporary_; // empty when none was made
    FileAccess access_;
    Outcome started_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// The file a write to `file` replaces: `file` itself, or where its links lead (a link that leads
// nowhere yet: the file it names, which the write makes).
std::filesystem::path fileWrittenFor(const std::filesystem::path& file);

// Whether a name is that of a temporary file these writers make (".lintara-" and a short tail):
// what a killed run leaves behind is never taken for a user's file or configuration.
bool isLeftoverOfWrite(std::string_view fileName);

// An output that is a stream, not a file to replace: a FIFO, a character device (a terminal,
// /dev/null, /dev/full), or whatever the process's standard output is.
bool isStreamOutput(const std::filesystem::path& file);

// Writes an output: to a stream (see isStreamOutput) by opening and writing it in place, to
// anything else as writeFileAtomically does. Standard output is written through the process's
// own descriptor, so "/dev/stdout" works whatever it is connected to.
Outcome writeOutputFile(const std::filesystem::path& file, std::string_view bytes,
                        FileAccess access = FileAccess::Normal);

// The call that forces an open file's or folder's data to the disk: fsync by default, returning
// 0 or -1 with errno set. The writer syncs the temporary file before the rename and the folder
// after it; a test puts a recorder in its place to see that. Returns the call it replaces; an
// empty call puts fsync back.
using SyncCall = std::function<int(int descriptor)>;
SyncCall replaceSyncCall(SyncCall call);

} // namespace lintara
