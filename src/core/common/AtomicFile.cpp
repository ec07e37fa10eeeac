#include "core/common/AtomicFile.h"

#include "core/common/ReadLimits.h"
#include "core/common/Text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lintara {

namespace {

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
#endif

} // namespace

WriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                FileAccess access) {
#ifndef _WIN32
    std::string pattern = utf8FromPath(file) + ".tmp-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return WriteResult::failure(describe(file, systemReason(errno)));
    const std::filesystem::path temporary = pathFromUtf8(pattern);

    // mkstemp creates owner-only files; ordinary files follow the user's umask instead.
    mode_t mode = S_IRUSR | S_IWUSR;
    if (access == FileAccess::Normal) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask;
    }
    int error = 0;
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(pattern.c_str(), utf8FromPath(file).c_str()) != 0) error = errno;
    if (error != 0) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return WriteResult::failure(describe(file, systemReason(error)));
    }
    return {};
#else
    (void)access;
    std::filesystem::path temporary = file;
    temporary += L".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return WriteResult::failure(describe(file, "cannot create the temporary file"));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return WriteResult::failure(describe(file, "write error"));
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return WriteResult::failure(describe(file, ec.message()));
    }
    return {};
#endif
}

bool readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    const std::string name = "The file \"" + utf8FromPath(file) + "\"";
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = name + " could not be read: it is a folder.";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + " could not be opened: " + std::strerror(errno);
        return false;
    }
    try {
        // One read of the known size; reading through stream iterators costs a call per byte.
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size > 0 && static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
            error = name + " is too large to read: " + std::to_string(size) + " bytes, at most " +
                    std::to_string(kMaxFileBytes) + " are read.";
            return false;
        }
        if (size < 0) {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(bytes.data(), size);
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        }
    } catch (const std::exception& e) {
        error = name + " could not be read: " + e.what();
        return false;
    }
    if (in.bad()) {
        error = name + " could not be read.";
        return false;
    }
    return true;
}

} // namespace lintara
