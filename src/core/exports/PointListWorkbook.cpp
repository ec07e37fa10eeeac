#include "core/exports/PointListWorkbook.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/tables/CellInput.h"
#include "core/tables/TableFile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace lintara::pointlist {

namespace {

constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;

const char* sheetName(PointTable table) {
    switch (table) {
    case PointTable::BacnetRead:
        return "BACnet Read";
    case PointTable::BacnetWrite:
        return "BACnet Write";
    case PointTable::SnmpRead:
        return "SNMP Read";
    case PointTable::SnmpWrite:
        break;
    }
    return "SNMP Write";
}

#ifdef _WIN32
int duplicateFd(int fd) { return _dup(fd); }
int moveFd(int from, int to) { return _dup2(from, to); }
int fdOf(std::FILE* file) { return _fileno(file); }
void closeFd(int fd) { _close(fd); }
#else
int duplicateFd(int fd) { return dup(fd); }
int moveFd(int from, int to) { return dup2(from, to); }
int fdOf(std::FILE* file) { return fileno(file); }
void closeFd(int fd) { close(fd); }
#endif

// libxlsxwriter prints "[ERROR]" and "[WARNING]" lines of its own on the standard error; its
// error codes say the same, and the caller reports them in the tool's words. While a workbook is
// made, the library's lines go to a scratch file that is dropped.
class LibraryMessagesHeld {
public:
    LibraryMessagesHeld() {
        std::fflush(stderr);
        scratch_ = std::tmpfile();
        if (!scratch_) return;
        saved_ = duplicateFd(2);
        if (saved_ >= 0 && moveFd(fdOf(scratch_), 2) >= 0) return;
        if (saved_ >= 0) closeFd(saved_);
        saved_ = -1;
    }
    ~LibraryMessagesHeld() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            moveFd(saved_, 2);
            closeFd(saved_);
        }
        if (scratch_) std::fclose(scratch_);
    }
    LibraryMessagesHeld(const LibraryMessagesHeld&) = delete;
    LibraryMessagesHeld& operator=(const LibraryMessagesHeld&) = delete;

private:
    std::FILE* scratch_ = nullptr;
    int saved_ = -1;
};

// The workbook library, with the crypto library it pulls in, takes more memory than all else the
// program loads beside Qt, and few runs write a workbook: it is loaded on the first one and kept.
struct XlsxLibrary {
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes = nullptr;
    decltype(&::worksheet_autofilter) worksheet_autofilter = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    std::string failure; // why the library cannot be used; empty when it can
};

#ifdef _WIN32
// Linked as usual there.
XlsxLibrary openXlsxLibrary() {
    return {&::workbook_new,
            &::workbook_add_format,
            &::workbook_add_worksheet,
            &::workbook_close,
            &::format_set_bold,
            &::worksheet_write_string,
            &::worksheet_set_column,
            &::worksheet_freeze_panes,
            &::worksheet_autofilter,
            &::lxw_strerror,
            {}};
}
#else
template <typename Function>
bool resolve(void* handle, const char* name, Function& function, std::string& failure) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) failure = std::string("the workbook library lacks ") + name;
    return function != nullptr;
}

XlsxLibrary openXlsxLibrary() {
    XlsxLibrary lib;
    void* handle = dlopen("libxlsxwriter.so." LXW_SOVERSION, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        lib.failure = std::string("the workbook library could not be loaded (") +
                      (reason ? reason : "no reason given") + ")";
        return lib;
    }
    std::string& f = lib.failure;
    resolve(handle, "workbook_new", lib.workbook_new, f) &&
        resolve(handle, "workbook_add_format", lib.workbook_add_format, f) &&
        resolve(handle, "workbook_add_worksheet", lib.workbook_add_worksheet, f) &&
        resolve(handle, "workbook_close", lib.workbook_close, f) &&
        resolve(handle, "format_set_bold", lib.format_set_bold, f) &&
        resolve(handle, "worksheet_write_string", lib.worksheet_write_string, f) &&
        resolve(handle, "worksheet_set_column", lib.worksheet_set_column, f) &&
        resolve(handle, "worksheet_freeze_panes", lib.worksheet_freeze_panes, f) &&
        resolve(handle, "worksheet_autofilter", lib.worksheet_autofilter, f) &&
        resolve(handle, "lxw_strerror", lib.lxw_strerror, f);
    return lib;
}
#endif

const XlsxLibrary& xlsxLibrary() {
    static const XlsxLibrary lib = openXlsxLibrary();
    return lib;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The workbook's strings read "_xHHHH_" as the character HHHH; a text that holds such a sequence
// itself gets its underscore written as "_x005F_", so the cell shows the text as it stands.
std::string cellString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i + 2),
                        text.begin() + static_cast<std::ptrdiff_t>(i + 6), isHexDigit) &&
            text[i + 6] == '_')
            out += "_x005F";
        out += text[i];
    }
    return out;
}

// Width in characters of the widest line of a cell.
double textWidth(std::string_view text) {
    std::size_t widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, utf8Length(text.substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<double>(widest);
}

lxw_error writeSheet(const XlsxLibrary& xlsx, lxw_workbook* workbook, lxw_format* bold,
                     const RowStore& grid, PointTable table, const TextCatalogue& catalogue) {
    lxw_worksheet* sheet = xlsx.workbook_add_worksheet(workbook, sheetName(table));
    if (!sheet) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const std::vector<Column>& cols = columns(table);
    const int rows = tablefile::usedRows(grid, keyColumn(table));
    for (std::size_t k = 0; k < cols.size(); ++k) {
        const auto col = static_cast<lxw_col_t>(k);
        const std::string heading = title(cols[k], catalogue);
        double width = textWidth(heading) + 3; // room for the filter button
        if (const lxw_error e =
                xlsx.worksheet_write_string(sheet, 0, col, cellString(heading).c_str(), bold))
            return e;
        for (int r = 1; r <= rows; ++r) {
            const std::string& text = grid.cell(r, cols[k].storeColumn);
            width = std::max(width, textWidth(text) + 1);
            if (text.empty()) continue;
            if (const lxw_error e = xlsx.worksheet_write_string(
                    sheet, static_cast<lxw_row_t>(r), col, cellString(text).c_str(), nullptr))
                return e;
        }
        xlsx.worksheet_set_column(sheet, col, col, std::clamp(width, kMinWidth, kMaxWidth),
                                  nullptr);
    }
    xlsx.worksheet_freeze_panes(sheet, 1, 0);
    return xlsx.worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows),
                                     static_cast<lxw_col_t>(cols.size() - 1));
}

} // namespace

Outcome writePointListWorkbook(const std::filesystem::path& file, const ConfigurationTables& tables,
                               const TextCatalogue& catalogue) {
    const auto failure = [&](const std::string& reason) {
        return Outcome::failure("The file \"" + utf8FromPath(file) +
                                "\" could not be written: " + reason);
    };
    // The library writes to a file name. It gets a nameless scratch file of the system's
    // temporary folder, reached through this process's descriptor, so no name in anyone's
    // folder is followed; the finished bytes then go to `file` the way every output is written.
    const XlsxLibrary& xlsx = xlsxLibrary();
    if (!xlsx.failure.empty()) return failure(xlsx.failure);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> scratch(std::tmpfile(), std::fclose);
    if (!scratch) return failure(std::strerror(errno));
    const int fd = fileno(scratch.get());
    const std::string scratchName = "/proc/self/fd/" + std::to_string(fd);
    const LibraryMessagesHeld quiet;
    lxw_workbook* workbook = xlsx.workbook_new(scratchName.c_str());
    if (!workbook) return failure("out of memory");
    lxw_format* bold = xlsx.workbook_add_format(workbook);
    xlsx.format_set_bold(bold);
    lxw_error error = LXW_NO_ERROR;
    for (const PointTable table : kPointTables) {
        error = writeSheet(xlsx, workbook, bold, tables.grid(table), table, catalogue);
        if (error) break;
    }
    // The file itself is only made on closing: its error counts as much as any other.
    const lxw_error closeError = xlsx.workbook_close(workbook);
    if (error == LXW_NO_ERROR) error = closeError;
    if (error != LXW_NO_ERROR) return failure(xlsx.lxw_strerror(error));

    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failure(std::strerror(errno));
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failure(n < 0 ? std::strerror(errno) : "the workbook was cut short");
        done += static_cast<std::size_t>(n);
    }
    return writeOutputFile(file, bytes);
}

} // namespace lintara::pointlist
