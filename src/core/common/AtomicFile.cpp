#include "core/common/AtomicFile.h"

#include "core/common/Text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lintara {

namespace {

int systemSync(int descriptor) {
#ifndef _WIN32
    return ::fsync(descriptor);
#else
    (void)descriptor;
    return 0;
#endif
}

SyncCall& syncCall() {
    static SyncCall call = systemSync;
    return call;
}

std::string describe(const std::filesystem::path& file, const std::string& reason) {
    return "The file \"" + utf8FromPath(file) + "\" could not be written: " + reason;
}

#ifndef _WIN32
std::string systemReason(int error) { return std::strerror(error); }

bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The process's umask as Linux reports it, read without changing it (setting it even for a
// moment would race with other threads creating files). Where /proc is not there, the usual
// 022.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:")) continue;
        const std::string_view digits = trimView(std::string_view(line).substr(6));
        mode_t mask = 0;
        if (digits.empty() || digits.size() > 4) break;
        for (const char c : digits) {
            if (c < '0' || c > '7') return 022;
            mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(c - '0'));
        }
        return mask & 0777;
    }
    return 022;
}

// After the rename the new name lives in the folder's entry; syncing the folder makes the
// replacement survive a power cut.
int syncFolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(utf8FromPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (syncCall()(fd) != 0 && errno != EINVAL)
        error = errno; // some file systems cannot sync folders
    ::close(fd);
    return error;
}

// The last steps of a replacement: the synced temporary file renamed over `file`, then the
// folder synced. `error` is a failure of the steps before; on any failure the temporary goes.
Outcome putInPlace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                   int error) {
    if (error == 0 && ::rename(utf8FromPath(temporary).c_str(), utf8FromPath(file).c_str()) != 0)
        error = errno;
    if (error != 0) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Outcome::failure(describe(file, systemReason(error)));
    }
    if (const int folderError = syncFolderOf(file); folderError != 0)
        return Outcome::failure(describe(file, systemReason(folderError)));
    return {};
}
#endif

} // namespace

SyncCall replaceSyncCall(SyncCall call) {
    SyncCall previous = std::move(syncCall());
    syncCall() = call ? std::move(call) : SyncCall(systemSync);
    return previous;
}

Outcome writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                            FileAccess access) {
#ifndef _WIN32
    std::string pattern = utf8FromPath(file) + ".tmp-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Outcome::failure(describe(file, systemReason(errno)));
    const std::filesystem::path temporary = pathFromUtf8(pattern);

    // mkstemp creates owner-only files; ordinary files follow the user's umask instead.
    mode_t mode = S_IRUSR | S_IWUSR;
    if (access == FileAccess::Normal) {
        const mode_t mask = currentUmask();
        mode = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask;
    }
    int error = 0;
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || syncCall()(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return putInPlace(temporary, file, error);
#else
    (void)access;
    std::filesystem::path temporary = file;
    temporary += L".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return Outcome::failure(describe(file, "cannot create the temporary file"));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Outcome::failure(describe(file, "write error"));
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Outcome::failure(describe(file, ec.message()));
    }
    return {};
#endif
}

Outcome replaceWithFinishedFile(const std::filesystem::path& temporary,
                                const std::filesystem::path& file) {
#ifndef _WIN32
    // Opened without following a link or waiting on a FIFO: only a file of our own is synced.
    const int fd =
        ::open(utf8FromPath(temporary).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Outcome::failure(describe(file, systemReason(errno)));
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Outcome::failure(
            describe(file, "\"" + utf8FromPath(temporary) + "\" is not a regular file"));
    }
    if (error == 0 && syncCall()(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return putInPlace(temporary, file, error);
#else
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Outcome::failure(describe(file, ec.message()));
    }
    return {};
#endif
}

} // namespace lintara
