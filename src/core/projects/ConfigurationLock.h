#pragma once

#include "core/common/Outcome.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace lintara {

class TextCatalogue;

// The lock file every program that reads or writes a configuration folder locks. A file, never
// a folder, so that no listing of configurations takes it for one; the first writer makes it and
// it is never removed (removing it would let two writers lock two different files).
inline constexpr const char* kLockFileName = ".lintara.lock";

// How long a command waits for another writer of the same folder before it gives up. Writers
// hold the lock only while they read, check and write the files, which takes milliseconds.
inline constexpr std::chrono::milliseconds kLockPatience{5000};

enum class LockMode {
    Shared,   // readers that want one consistent state of all files: they exclude writers only
    Exclusive // every read-modify-write of the folder's files
};

struct LockAttempt;

// Takes the lock of `confDir`, polling until `patience` has passed.
LockAttempt lockConfiguration(const std::filesystem::path& confDir, LockMode mode,
                              const TextCatalogue& texts,
                              std::chrono::milliseconds patience = kLockPatience);

// An advisory lock on a configuration folder, held until it is released or destroyed. Every
// program of the tool (the windows and each lintara-cli command) takes it, so two of them never
// write the same configuration at once.
class ConfigurationLock {
public:
    ConfigurationLock() = default;
    ConfigurationLock(ConfigurationLock&& other) noexcept;
    ConfigurationLock& operator=(ConfigurationLock&& other) noexcept;
    ConfigurationLock(const ConfigurationLock&) = delete;
    ConfigurationLock& operator=(const ConfigurationLock&) = delete;
    ~ConfigurationLock();

    bool held() const;
    void release();

private:
    friend LockAttempt lockConfiguration(const std::filesystem::path&, LockMode,
                                         const TextCatalogue&, std::chrono::milliseconds);
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

struct LockAttempt {
    ConfigurationLock lock;
    // Failed when another program held the lock for all of `patience` (the message names the
    // folder) or when the lock file is not a regular file. Done without a lock held where none
    // can be had: a folder that is missing, that nobody may write to, or, for a reader, that no
    // writer has locked yet.
    Outcome outcome;
};

// What a file held when a window loaded it, so that on OK it can tell whether another program
// wrote it since. Compared by content: times and sizes miss a rewrite within the same second.
struct FileSnapshot {
    enum class State { Absent, Unreadable, Read };
    State state = State::Absent;
    std::string bytes;

    bool operator==(const FileSnapshot&) const = default;
};

FileSnapshot snapshotFile(const std::filesystem::path& file);

} // namespace lintara
