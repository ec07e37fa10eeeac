/*
 * Guards the files a command reads and writes. requireConfiguration checks the folder to be read,
 * and claimOutput decides whether an output name may be used. A refused claim carries its reason,
 * which refuse prints before picking the exit code. finishReport writes the report and lets a
 * write fault override the command's own code.
 */
#include "cli/CommandFiles.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/projects/ConfigurationFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lintara::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOwnFiles[] = {kCommunicationFileName, kBdtFileName, kBacnetTableFileName,
                                     kSnmpTableFileName};
// Leaves out kBdtFileName: that file alone does not make a configuration, though it is protected
// from being overwritten like the others.
constexpr const char* kReadFiles[] = {kCommunicationFileName, kBacnetTableFileName,
                                      kSnmpTableFileName};

std::string quoted(const fs::path& p) { return "\"" + utf8FromPath(p) + "\""; }

// An error counts as "not the same", so a path that does not exist matches nothing here and
// ownPartOf has to compare names as well.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Looks at a link itself and not at its target, so a dangling link counts as present and is not
// replaced without --force.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Whether `out` is, or would become, the configuration folder, one of its files or its image.
bool ownPartOf(const fs::path& named, const fs::path& confDir) {
    const fs::path out = fileWrittenFor(named);
    const fs::path bin = confDir / kImageFolderName;
    const fs::path own[] = {confDir,
                            bin,
                            bin / kImageFileName,
                            confDir / kCommunicationFileName,
                            confDir / kBdtFileName,
                            confDir / kBacnetTableFileName,
                            confDir / kSnmpTableFileName};
    for (const fs::path& p : own)
        if (sameFile(out, p)) return true;
    // A name not there yet: its folder's identity and the name in any letter case.
    fs::path folder = out.parent_path();
    // A bare file name has no parent path; "." lets it be compared as a file in the current
    // folder.
    if (folder.empty()) folder = ".";
    const std::string name = foldCase(utf8FromPath(out.filename()));
    // Catches a file that is still missing: "PARGEN.XML" in the folder is refused even where no
    // ParGen.xml exists yet.
    if (sameFile(folder, confDir)) {
        if (name == foldCase(kImageFolderName)) return true;
        for (const char* file : kOwnFiles)
            if (name == foldCase(file)) return true;
    }
    return sameFile(folder, bin) && name == foldCase(kImageFileName);
}

bool standardOutputOpen() {
#ifndef _WIN32
    // fstat fails on a closed descriptor, which is all that is asked; the details it fills in are
    // not used.
    struct stat st {};
    return ::fstat(STDOUT_FILENO, &st) == 0;
#else
    return true;
#endif
}

} // namespace

Outcome requireConfiguration(const fs::path& confDir) {
    std::error_code ec;
    if (!fs::is_directory(confDir, ec))
        return Outcome::failure("not a configuration: " + quoted(confDir) + " is no folder");
    for (const char* file : kReadFiles)
        if (present(confDir / file)) return {};
    return Outcome::failure("not a configuration: " + quoted(confDir) + " holds no " +
                            kCommunicationFileName + ", " + kBacnetTableFileName + " or " +
                            kSnmpTableFileName);
}

OutputClaim claimOutput(std::string_view argument, const fs::path& confDir, bool force,
                        bool allowStandardOutput) {
    OutputClaim claim;
    if (argument == "-") {
        if (!allowStandardOutput) {
            claim.badUsage = true;
            claim.outcome = Outcome::failure("this output cannot go to standard output (\"-\")");
        } else if (!standardOutputOpen()) {
            claim.outcome = Outcome::failure("standard output is closed");
        }
        // Filled in even when the claim was refused above, so a caller has to look at the outcome
        // before using the output.
        claim.output = {"/dev/stdout", true};
        return claim;
    }
    const fs::path out = pathFromUtf8(argument);
    claim.output = {out, isStreamOutput(out)};
    // Tested before `force` is considered, which is why --force cannot lift this refusal.
    if (ownPartOf(out, confDir)) {
        claim.outcome = Outcome::failure(quoted(out) + " is part of the configuration " +
                                         quoted(confDir) + "; an output never replaces it");
        return claim;
    }
    // A stream is exempt because it exists already and is written in place.
    if (!claim.output.stream && present(out) && !force)
        claim.outcome =
            Outcome::failure(quoted(out) + " already exists; give --force to replace it.");
    return claim;
}

// Only for a refused claim: it returns a failing code whatever the outcome holds.
int refuse(const OutputClaim& claim) {
    std::fprintf(stderr, "lintara-cli: %s\n", claim.outcome.message.c_str());
    return claim.badUsage ? kBadUsage : kFailure;
}

int finishReport(std::string_view text, int code) {
    // Cleared so that an older error is not reported as the reason.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush runs even after a short write. Output is buffered, so a full disk may show only
    // here.
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
        // Saved first, since the fprintf below may change errno.
        const int error = errno;
        std::fprintf(stderr,
                     "lintara-cli: the report could not be written to standard output%s%s\n",
                     error ? ": " : "", error ? std::strerror(error) : "");
        return kFailure;
    }
    return code;
}

} // namespace lintara::cli
