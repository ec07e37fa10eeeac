#include "core/common/FileRead.h"

#include "core/common/ReadLimits.h"
#include "core/common/Text.h"

#include <algorithm>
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

#ifndef _WIN32

Outcome readWholeFile(const std::filesystem::path& file, std::string& bytes) {
    const std::string name = "The file \"" + utf8FromPath(file) + "\"";
    // Opened without waiting (a FIFO would wait for a writer), then its type is taken from the
    // opened file itself, so nothing can be swapped in between the check and the reading.
    const int fd = ::open(utf8FromPath(file).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Outcome::failure(name + " could not be opened: " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Outcome::failure(name + " could not be read: " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return Outcome::failure(name + " could not be read: it is a folder.");
    if (!S_ISREG(st.st_mode))
        return Outcome::failure(name + " could not be read: it is not a regular file.");
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        return Outcome::failure(name + " is too large to read: " + std::to_string(st.st_size) +
                                " bytes, at most " + std::to_string(kMaxFileBytes) + " are read.");
    }
    try {
        // The size known on opening; a file that shrinks meanwhile is read to its end.
        bytes.resize(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                bytes.clear();
                return Outcome::failure(name + " could not be read: " + std::strerror(errno));
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    } catch (const std::exception& e) {
        return Outcome::failure(name + " could not be read: " + e.what());
    }
    return Outcome::done();
}

#else

Outcome readWholeFile(const std::filesystem::path& file, std::string& bytes) {
    const std::string name = "The file \"" + utf8FromPath(file) + "\"";
    // The type is checked before opening: opening a FIFO would wait for a writer.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status))
        return Outcome::failure(name + " could not be read: it is a folder.");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Outcome::failure(name + " could not be read: it is not a regular file.");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Outcome::failure(name + " could not be opened: " + std::strerror(errno));
    try {
        // One read of the known size; reading through stream iterators costs a call per byte.
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size > 0 && static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
            return Outcome::failure(name + " is too large to read: " + std::to_string(size) +
                                    " bytes, at most " + std::to_string(kMaxFileBytes) +
                                    " are read.");
        }
        if (size < 0) {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(bytes.data(), size);
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        }
    } catch (const std::exception& e) {
        return Outcome::failure(name + " could not be read: " + e.what());
    }
    if (in.bad()) return Outcome::failure(name + " could not be read.");
    return Outcome::done();
}

#endif

} // namespace lintara
