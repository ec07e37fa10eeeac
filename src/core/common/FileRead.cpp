#include "core/common/FileRead.h"

#include "core/common/ReadLimits.h"
#include "core/common/Text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace lintara {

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

} // namespace lintara
