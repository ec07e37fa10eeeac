#include "core/common/AtomicFile.h"

#include "core/common/Text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lintara {

namespace {

namespace fs = std::filesystem;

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

std::string describe(const fs::path& file, const std::string& reason) {
    return "The file \"" + utf8FromPath(file) + "\" could not be written: " + reason;
}

// Temporary names: ".lintara-", eight hex digits of the target's name, "-", six random
// characters. Short, so that a target name of the longest legal length still leaves room; the
// hash ties a leftover to its target without holding the target's name.
constexpr std::string_view kTemporaryStart = ".lintara-";
constexpr std::size_t kHashDigits = 8;
constexpr std::size_t kRandomCharacters = 6;
constexpr std::size_t kTemporaryNameSize =
    kTemporaryStart.size() + kHashDigits + 1 + kRandomCharacters;

std::string temporaryPrefix(const fs::path& target) {
    // FNV-1a over the name's bytes.
    std::uint32_t hash = 2166136261u;
    for (const char c : utf8FromPath(target.filename())) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
    return std::string(kTemporaryStart) + digits + "-";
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

fs::path folderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// After the rename the new name lives in the folder's entry; syncing the folder makes the
// replacement survive a power cut.
int syncFolderOf(const fs::path& file) {
    const int fd = ::open(utf8FromPath(folderOf(file)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (syncCall()(fd) != 0 && errno != EINVAL)
        error = errno; // some file systems cannot sync folders
    ::close(fd);
    return error;
}

// Whether `name` still names the open file `fd`, and is no link.
bool namesOpenFile(const std::string& name, int fd) {
    struct stat byName {};
    struct stat byFd {};
    return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 &&
           byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

// A writer holds a lock on its temporary file until it is renamed, and the lock dies with the
// process: a temporary file of this target that can be locked is a killed run's leftover.
void removeLeftovers(const fs::path& target, const std::string& prefix) {
    const fs::path folder = folderOf(target);
    DIR* listing = ::opendir(utf8FromPath(folder).c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() != kTemporaryNameSize || !name.starts_with(prefix)) continue;
        const std::string path = utf8FromPath(folder / pathFromUtf8(name));
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            namesOpenFile(path, fd))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

// The descriptor `file` is the process's standard output.
bool isStandardOutput(const struct stat& file) {
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == file.st_dev &&
           out.st_ino == file.st_ino;
}
#endif

} // namespace

SyncCall replaceSyncCall(SyncCall call) {
    SyncCall previous = std::move(syncCall());
    syncCall() = call ? std::move(call) : SyncCall(systemSync);
    return previous;
}

bool isLeftoverOfWrite(std::string_view fileName) {
    if (fileName.size() != kTemporaryNameSize || !fileName.starts_with(kTemporaryStart))
        return false;
    const std::string_view hash = fileName.substr(kTemporaryStart.size(), kHashDigits);
    for (const char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return fileName[kTemporaryStart.size() + kHashDigits] == '-';
}

#ifndef _WIN32

fs::path fileWrittenFor(const fs::path& file) {
    fs::path resolved = file;
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(utf8FromPath(resolved).c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        const fs::path next = fs::read_symlink(resolved, ec);
        if (ec) break;
        resolved = next.is_absolute() ? next : resolved.parent_path() / next;
    }
    return resolved;
}

FileReplacement::FileReplacement(const fs::path& file, FileAccess access)
    : file_(file), target_(fileWrittenFor(file)), access_(access) {
    struct stat st {};
    if (::stat(utf8FromPath(target_).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        started_ = Outcome::failure(describe(file_, "it is not a regular file"));
        return;
    }
    const std::string prefix = temporaryPrefix(target_);
    removeLeftovers(target_, prefix);
    const std::string start = utf8FromPath(target_.parent_path() / pathFromUtf8(prefix));
    // A name whose lock another process holds is being removed as a leftover: take another.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = start + std::string(kRandomCharacters, 'X');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC); // O_EXCL: never an existing name
        if (fd < 0) {
            started_ = Outcome::failure(describe(file_, systemReason(errno)));
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesOpenFile(name, fd)) {
            fd_ = fd;
            temporary_ = pathFromUtf8(name);
            return;
        }
        ::close(fd);
    }
    started_ = Outcome::failure(describe(file_, "no temporary file could be made beside it"));
}

FileReplacement::~FileReplacement() {
    if (fd_ < 0) return;
    // Still locked by this process, so the name is still this file's.
    if (!committed_) ::unlink(utf8FromPath(temporary_).c_str());
    ::close(fd_);
}

void FileReplacement::write(std::string_view bytes) {
    if (fd_ >= 0 && error_ == 0 && !writeAll(fd_, bytes)) error_ = errno;
}

Outcome FileReplacement::commit() {
    if (!started_.ok) return started_;
    if (committed_) return {};
    // The rights and owner of the file replaced, set only now so that the file stays the
    // writer's own while it is written.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(utf8FromPath(target_).c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 0777;
        if (access_ == FileAccess::OwnerOnly) mode &= S_IRWXU;
        struct stat own {};
        if (::fstat(fd_, &own) == 0 && (own.st_uid != old.st_uid || own.st_gid != old.st_gid))
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0)
                (void)!::fchown(fd_, static_cast<uid_t>(-1), old.st_gid); // the group alone
    } else if (access_ == FileAccess::Normal) {
        mode = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~currentUmask();
    } else {
        mode = S_IRUSR | S_IWUSR;
    }
    if (error_ == 0 && ::fchmod(fd_, mode) != 0) error_ = errno;
    if (error_ == 0 && syncCall()(fd_) != 0) error_ = errno;
    const std::string temporary = utf8FromPath(temporary_);
    if (error_ == 0 && ::rename(temporary.c_str(), utf8FromPath(target_).c_str()) != 0)
        error_ = errno;
    if (error_ != 0) {
        ::unlink(temporary.c_str());
        ::close(fd_);
        fd_ = -1;
        return Outcome::failure(describe(file_, systemReason(error_)));
    }
    committed_ = true;
    // The lock goes with the descriptor, only now that the temporary name is gone.
    ::close(fd_);
    fd_ = -1;
    if (const int folderError = syncFolderOf(target_); folderError != 0)
        return Outcome::failure(describe(file_, systemReason(folderError)));
    return {};
}

Outcome writeFileAtomically(const fs::path& file, std::string_view bytes, FileAccess access) {
    FileReplacement replacement(file, access);
    replacement.write(bytes);
    return replacement.commit();
}

bool isStreamOutput(const fs::path& file) {
    struct stat st {};
    if (::stat(utf8FromPath(file).c_str(), &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode) ||
           isStandardOutput(st);
}

Outcome writeOutputFile(const fs::path& file, std::string_view bytes, FileAccess access) {
    struct stat st {};
    if (::stat(utf8FromPath(file).c_str(), &st) != 0 || !isStreamOutput(file))
        return writeFileAtomically(file, bytes, access);
    if (isStandardOutput(st)) {
        if (!writeAll(STDOUT_FILENO, bytes))
            return Outcome::failure(describe(file, systemReason(errno)));
        return {};
    }
    // Opened and written in place: a pipe or a device is never replaced by a regular file.
    const int fd = ::open(utf8FromPath(file).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Outcome::failure(describe(file, systemReason(errno)));
    int error = writeAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return Outcome::failure(describe(file, systemReason(error)));
    return {};
}

#else

// Without the system calls above: a plain temporary file beside the target, renamed over it.
FileReplacement::FileReplacement(const fs::path& file, FileAccess access)
    : file_(file), target_(file), access_(access) {
    temporary_ = target_.parent_path() / pathFromUtf8(temporaryPrefix(target_) + "000000");
    std::ofstream out(temporary_, std::ios::binary | std::ios::trunc);
    if (!out) {
        started_ = Outcome::failure(describe(file, "cannot create the temporary file"));
        temporary_.clear();
    }
}

FileReplacement::~FileReplacement() {
    if (temporary_.empty() || committed_) return;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

void FileReplacement::write(std::string_view bytes) {
    if (temporary_.empty() || error_ != 0) return;
    std::ofstream out(temporary_, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) error_ = EIO;
}

Outcome FileReplacement::commit() {
    if (!started_.ok) return started_;
    if (error_ != 0) return Outcome::failure(describe(file_, "write error"));
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec) return Outcome::failure(describe(file_, ec.message()));
    committed_ = true;
    return {};
}

Outcome writeFileAtomically(const fs::path& file, std::string_view bytes, FileAccess access) {
    FileReplacement replacement(file, access);
    replacement.write(bytes);
    return replacement.commit();
}

fs::path fileWrittenFor(const fs::path& file) { return file; }

bool isStreamOutput(const fs::path&) { return false; }

Outcome writeOutputFile(const fs::path& file, std::string_view bytes, FileAccess access) {
    return writeFileAtomically(file, bytes, access);
}

#endif

} // namespace lintara
