/*
 * Keeps programs that use the same configuration folder apart by locking a file inside it, and
 * records file contents for later comparison. Locking opens the lock file, hands the descriptor or
 * handle to the lock object at once, checks that it is a proper file, and then polls without
 * blocking until the lock is granted or the patience runs out. From then on the lock object owns
 * it, and destroying or releasing that object gives it up. The two platform branches follow the
 * same steps and must be changed together.
 */
#include "core/projects/ConfigurationLock.h"

#include "core/common/FileRead.h"
#include "core/common/Text.h"
#include "core/language/TextCatalogue.h"
#include "core/language/TextId.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lintara {

namespace {

// With the default patience of 5000 ms this gives roughly 100 attempts before a caller is told
// that the folder is in use.
constexpr std::chrono::milliseconds kPollInterval{50};

std::string lockFault(const std::filesystem::path& confDir, const std::string& reason) {
    return "The configuration folder \"" + utf8FromPath(confDir) +
           "\" could not be locked: " + reason;
}

std::string inUse(const std::filesystem::path& confDir, const TextCatalogue& texts) {
    return texts[TextId::ConfigurationInUse] + "\"" + utf8FromPath(confDir) + "\"";
}

} // namespace

// The member initialisers have already made this object empty, so the release inside the
// assignment finds nothing to close.
ConfigurationLock::ConfigurationLock(ConfigurationLock&& other) noexcept {
    *this = std::move(other);
}

// Gives up a lock already held here before taking over the other one, and leaves the source empty
// so that only one object closes the descriptor or handle.
ConfigurationLock& ConfigurationLock::operator=(ConfigurationLock&& other) noexcept {
    if (this != &other) {
        release();
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
    }
    return *this;
}

ConfigurationLock::~ConfigurationLock() { release(); }

#ifndef _WIN32

bool ConfigurationLock::held() const { return fd_ >= 0; }

void ConfigurationLock::release() {
    // Closing the only descriptor of the open file releases its lock.
    if (fd_ >= 0) ::close(fd_);
    // Resetting the value makes a second release harmless, which matters because the destructor
    // releases again after an explicit call.
    fd_ = -1;
}

// The lock belongs to this opening of the file and not to the process. A caller that already holds
// the exclusive lock and asks again through this function therefore waits for itself until the
// patience runs out.
LockAttempt lockConfiguration(const std::filesystem::path& confDir, LockMode mode,
                              const TextCatalogue& texts, std::chrono::milliseconds patience) {
    LockAttempt attempt;
    if (confDir.empty()) return attempt; // no configuration: nothing to keep apart
    const std::string file = utf8FromPath(confDir / kLockFileName);
    // Never through a link, and never waiting on a FIFO someone put there.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Only a writer makes the file: a reader leaves the folder as it found it, and where no
    // writer has ever been there is none to wait for.
    int fd = mode == LockMode::Exclusive ? ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0666)
                                         : ::open(file.c_str(), O_RDONLY | flags);
    // flock grants an exclusive lock on a read-only descriptor too, so a writer can still lock a
    // file it may not write to.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | flags); // a lock file made by someone who may write
    if (fd < 0) {
        // Saved at once, because later library calls may overwrite errno.
        const int error = errno;
        // A missing folder is reported by what follows; a folder nobody here may write to has
        // no writer here to keep out.
        if (error == ENOENT || error == ENOTDIR || error == EACCES || error == EROFS ||
            error == EPERM)
            return attempt;
        // ELOOP comes from O_NOFOLLOW meeting a link, and EISDIR from opening a folder for
        // writing. A reader can open a folder or FIFO successfully, so the type is checked again
        // after opening.
        if (error == ELOOP || error == EISDIR || error == ENXIO)
            attempt.outcome =
                Outcome::failure(lockFault(confDir, "\"" + file + "\" is not a regular file"));
        else
            attempt.outcome = Outcome::failure(lockFault(confDir, std::strerror(error)));
        return attempt;
    }
    // From here the attempt owns the descriptor.
    attempt.lock.fd_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        attempt.lock.release();
        attempt.outcome =
            Outcome::failure(lockFault(confDir, "\"" + file + "\" is not a regular file"));
        return attempt;
    }
    // LOCK_NB makes each try return at once, so the deadline can be observed between tries.
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, operation) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK) {
            attempt.lock.release();
            // A file system without locks cannot keep writers apart; writing goes on as before.
            if (error == ENOLCK || error == EOPNOTSUPP) return attempt;
            attempt.outcome = Outcome::failure(lockFault(confDir, std::strerror(error)));
            return attempt;
        }
        // Checked only after a failed try, so a patience of zero still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            attempt.lock.release();
            attempt.outcome = Outcome::failure(inUse(confDir, texts));
            return attempt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return attempt;
}

#else

bool ConfigurationLock::held() const { return handle_ != nullptr; }

void ConfigurationLock::release() {
    // Closing the handle releases its lock.
    if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

LockAttempt lockConfiguration(const std::filesystem::path& confDir, LockMode mode,
                              const TextCatalogue& texts, std::chrono::milliseconds patience) {
    LockAttempt attempt;
    if (confDir.empty()) return attempt; // no configuration: nothing to keep apart
    const std::filesystem::path file = confDir / kLockFileName;
    // Only a writer makes the file, as on the other systems.
    HANDLE h = INVALID_HANDLE_VALUE;
    if (mode == LockMode::Exclusive)
        h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Reached by readers, and by writers whose first open failed; OPEN_EXISTING keeps both from
    // making the file.
    if (h == INVALID_HANDLE_VALUE)
        h = ::CreateFileW(file.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
            error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
            return attempt;
        attempt.outcome = Outcome::failure(
            lockFault(confDir, std::system_category().message(static_cast<int>(error))));
        return attempt;
    }
    attempt.lock.handle_ = h;
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        attempt.lock.release();
        attempt.outcome = Outcome::failure(
            lockFault(confDir, "\"" + utf8FromPath(file) + "\" is not a regular file"));
        return attempt;
    }
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY |
                        (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : DWORD{0});
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // The zeroed structure places the lock at offset 0, and one byte is locked. All programs
        // must lock the same byte to exclude each other; it need not exist, so the file may stay
        // empty.
        OVERLAPPED at{};
        if (::LockFileEx(h, flags, 0, 1, 0, &at)) break;
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
            attempt.lock.release();
            attempt.outcome = Outcome::failure(
                lockFault(confDir, std::system_category().message(static_cast<int>(error))));
            return attempt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            attempt.lock.release();
            attempt.outcome = Outcome::failure(inUse(confDir, texts));
            return attempt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return attempt;
}

#endif

// Looks at the entry itself without following a link, so a link whose target is gone does not
// count as absent.
FileSnapshot snapshotFile(const std::filesystem::path& file) {
    FileSnapshot snapshot;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return snapshot;
    snapshot.state = readWholeFile(file, snapshot.bytes).ok ? FileSnapshot::State::Read
                                                            : FileSnapshot::State::Unreadable;
    // Drops partly read bytes, so that two unreadable snapshots compare equal.
    if (snapshot.state != FileSnapshot::State::Read) snapshot.bytes.clear();
    return snapshot;
}

} // namespace lintara
