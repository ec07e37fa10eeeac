#include "core/exports/CsvPointList.h"

#include "core/common/ReadLimits.h"
#include "core/common/Text.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/CellInput.h"
#include "core/tables/CellReading.h"
#include "core/tables/SnmpTable.h"
#include "core/tables/TableFile.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <optional>

namespace lintara::pointlist {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool needsQuotes(std::string_view field, char separator) {
    if (field.empty()) return false;
    if (field.front() == ' ' || field.front() == '\t' || field.back() == ' ' ||
        field.back() == '\t')
        return true; // many readers trim unquoted blanks
    for (const char c : field)
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void appendField(std::string& out, std::string_view field, char separator) {
    if (!needsQuotes(field, separator)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(text, i);
        if (cp == 0xFFFD && text.substr(start, 3) != "\xEF\xBF\xBD") return false;
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8 either.
        const std::size_t length = i - start;
        if ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) ||
            (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

bool holdsUndefinedWindows1252(std::string_view bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) return true;
    }
    return false;
}

// UTF-16 or UTF-32 without a byte-order mark, known by where its ASCII characters leave their
// zero bytes: in text of one of the other encodings no zero byte stands.
std::optional<TextId> unmarkedWideText(std::string_view bytes) {
    const std::size_t sample = std::min<std::size_t>(bytes.size(), 1024) / 4 * 4;
    if (sample == 0) return std::nullopt;
    std::array<std::size_t, 4> zeros{};
    for (std::size_t i = 0; i < sample; ++i)
        if (bytes[i] == '\0') ++zeros[i % 4];
    if (zeros[0] + zeros[1] + zeros[2] + zeros[3] == 0) return std::nullopt;
    const std::size_t perPlace = sample / 4;
    const auto mostly = [perPlace](std::size_t n) { return 2 * n > perPlace; };
    // A character of UTF-32 is never above U+10FFFF: one of its four bytes is always zero,
    // and for the characters a point list holds two or three are.
    if (zeros[3] == perPlace && mostly(zeros[2]) && !mostly(zeros[0]))
        return TextId::CsvUtf32; // little-endian
    if (zeros[0] == perPlace && mostly(zeros[1]) && !mostly(zeros[3]))
        return TextId::CsvUtf32; // big-endian
    const std::size_t evenZeros = zeros[0] + zeros[2];
    const std::size_t oddZeros = zeros[1] + zeros[3];
    if (mostly(oddZeros / 2) && !mostly(evenZeros / 2)) return TextId::CsvUtf16WithoutBom;
    if (mostly(evenZeros / 2) && !mostly(oddZeros / 2)) return TextId::CsvUtf16WithoutBom;
    return std::nullopt;
}

// The separator the header line uses most, outside quotes; comma when it uses none.
char detectSeparator(std::string_view text) {
    std::array<int, 3> counts{};
    constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        for (std::size_t k = 0; k < kSeparators.size(); ++k)
            if (c == kSeparators[k]) ++counts[k];
    }
    const auto best = std::max_element(counts.begin(), counts.end());
    return *best == 0 ? ',' : kSeparators[static_cast<std::size_t>(best - counts.begin())];
}

struct Records {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> current;
};

extern "C" void onField(void* field, std::size_t length, void* data) {
    static_cast<Records*>(data)->current.emplace_back(static_cast<const char*>(field), length);
}

extern "C" void onRecordEnd(int, void* data) {
    auto* r = static_cast<Records*>(data);
    r->records.push_back(std::move(r->current));
    r->current.clear();
}

// Fields keep their blanks: cells are raw texts.
extern "C" int noSpace(unsigned char) { return 0; }

// Why a field cannot go into its cell as it stands, if it cannot: what no table file can keep,
// what its readers would refuse, and a check-box text whose meaning would surprise. Everything
// else is stored byte for byte and judged by the tables' check, as a stored cell is.
struct Refusal {
    TextId entry;
    std::string suffix;
};
std::optional<Refusal> refusal(const Column& column, std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return Refusal{TextId::CellControlCharacter, {}};
    }
    if (text.size() > kMaxXmlTextBytes)
        return Refusal{TextId::CsvCellTooManyBytes, std::to_string(kMaxXmlTextBytes)};
    if (column.maxLength > 0 && utf8Length(text) > static_cast<std::size_t>(column.maxLength))
        return Refusal{TextId::CellTooLong, std::to_string(column.maxLength)};
    // "yes" or "1" would be kept as written and read as not set; N and nothing are not set.
    if (column.kind == EditorKind::CheckBox && !cell::ticked(text) && !text.empty() &&
        text != "N" && text != "n")
        return Refusal{TextId::CsvCheckBoxText, "\"" + std::string(text) + "\""};
    return std::nullopt;
}

bool isBlankRecord(const std::vector<std::string>& record) {
    return std::all_of(record.begin(), record.end(),
                       [](const std::string& f) { return trimView(f).empty(); });
}

} // namespace

std::string exportCsv(const RowStore& grid, PointTable table, HeaderNames names,
                      const TextCatalogue& catalogue) {
    const std::vector<Column>& cols = columns(table);
    std::string out(kUtf8Bom);
    bool first = true;
    for (const Column& c : cols) {
        if (!first) out += ',';
        first = false;
        appendField(out, names == HeaderNames::Titles ? title(c, catalogue) : c.attribute, ',');
    }
    out += "\r\n";
    const int rows = tablefile::usedRows(grid, keyColumn(table));
    for (int r = 1; r <= rows; ++r) {
        first = true;
        for (const Column& c : cols) {
            if (!first) out += ',';
            first = false;
            appendField(out, grid.cell(r, c.storeColumn), ',');
        }
        out += "\r\n";
    }
    return out;
}

std::string faultMessage(const CsvFault& fault, const TextCatalogue& catalogue) {
    const std::string& text = catalogue[fault.entry];
    if (fault.csvRow == 0) return text + fault.suffix;
    // Texts that follow a row number begin with their own separator; the others get one.
    const bool separated = text.starts_with(':') || text.starts_with(',');
    return catalogue[TextId::CsvRow] + std::to_string(fault.csvRow) + (separated ? "" : ": ") +
           text + fault.suffix;
}

CsvRead readCsv(std::string_view bytes, PointTable table, const TextCatalogue& catalogue) {
    CsvRead result;
    const auto fileFault = [&](TextId entry, std::string suffix = {}) {
        result.faults.push_back({0, entry, std::move(suffix)});
        return result;
    };

    // UTF-32 first: its little-endian mark begins like UTF-16's.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return fileFault(TextId::CsvUtf32);
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return fileFault(TextId::CsvUtf16);
    if (const std::optional<TextId> wide = unmarkedWideText(bytes)) return fileFault(*wide);

    std::string_view text = bytes;
    if (bytes.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
        if (!isValidUtf8(text)) return fileFault(TextId::CsvBadBomText);
        result.encoding = TextEncoding::Utf8WithBom;
    } else if (!isValidUtf8(text)) {
        result.encoding = TextEncoding::Windows1252;
    }

    // Separators and quotes are ASCII in both encodings: the records are found in the bytes
    // as they stand, and a Windows-1252 file is converted field by field.
    result.separator = detectSeparator(text);
    Records parsed;
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return fileFault(TextId::CsvNotCsv);
    csv_set_delim(&parser, static_cast<unsigned char>(result.separator));
    csv_set_space_func(&parser, noSpace);
    const std::size_t done =
        csv_parse(&parser, text.data(), text.size(), onField, onRecordEnd, &parsed);
    const bool parseOk =
        done == text.size() && csv_fini(&parser, onField, onRecordEnd, &parsed) == 0;
    const std::string parseError = csv_strerror(csv_error(&parser));
    csv_free(&parser);
    if (!parseOk) return fileFault(TextId::CsvNotCsv, parseError);
    if (parsed.records.empty()) return fileFault(TextId::CsvNoHeader);

    if (result.encoding == TextEncoding::Windows1252) {
        // UTF-8 in some rows and other bytes in others is a file pieced together from two
        // sources; which encoding a row has is not guessed.
        const auto isUtf8Record = [](const std::vector<std::string>& record) {
            return std::all_of(record.begin(), record.end(),
                               [](const std::string& f) { return isValidUtf8(f); });
        };
        const auto beyondAscii = [](const std::vector<std::string>& record) {
            return std::any_of(record.begin(), record.end(), [](const std::string& f) {
                return std::any_of(f.begin(), f.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            });
        };
        const bool someUtf8 = std::any_of(
            parsed.records.begin(), parsed.records.end(),
            [&](const std::vector<std::string>& r) { return beyondAscii(r) && isUtf8Record(r); });
        if (someUtf8) {
            for (std::size_t i = 0; i < parsed.records.size(); ++i) {
                if (isUtf8Record(parsed.records[i])) continue;
                result.faults.push_back({static_cast<int>(i) + 1, TextId::CsvRowNotUtf8, {}});
                return result;
            }
        }
        if (holdsUndefinedWindows1252(text)) return fileFault(TextId::CsvBadText);
        for (std::vector<std::string>& record : parsed.records)
            for (std::string& field : record) field = windows1252ToUtf8(field);
    }

    // Header: each field names a data column by attribute or by title; the number column is
    // the program's and is ignored.
    const std::vector<Column>& cols = columns(table);
    const std::string numberColumnTitle =
        foldCase(trimView(pointlist::numberTitle(table, catalogue)));
    const std::vector<std::string>& header = parsed.records.front();
    std::vector<int> fieldColumn(header.size(), -1); // index into cols; -1 ignored
    std::vector<bool> named(cols.size(), false);
    std::vector<bool> emptyTitle(header.size(), false);
    for (std::size_t f = 0; f < header.size(); ++f) {
        const std::string name = foldCase(trimView(header[f]));
        if (name.empty()) {
            emptyTitle[f] = true;
            continue;
        }
        std::optional<std::size_t> found;
        for (std::size_t k = 0; k < cols.size() && !found; ++k)
            if (foldCase(cols[k].attribute) == name) found = k;
        for (std::size_t k = 0; k < cols.size() && !found; ++k)
            if (foldCase(trimView(title(cols[k], catalogue))) == name) found = k;
        if (!found) {
            if (name != numberColumnTitle)
                result.faults.push_back({1, TextId::CsvUnknownColumn, header[f]});
            continue;
        }
        if (named[*found]) {
            result.faults.push_back({1, TextId::CsvColumnTwice, header[f]});
            continue;
        }
        named[*found] = true;
        fieldColumn[f] = static_cast<int>(*found);
    }
    // The write grid's Length follows from the Data Type when the file has none.
    const bool derivedLength = table == PointTable::BacnetWrite;
    for (std::size_t k = 0; k < cols.size(); ++k) {
        if (named[k] || cols[k].fallback) continue;
        if (derivedLength && cols[k].storeColumn == bacnet::Length) continue;
        result.faults.push_back({1, TextId::CsvMissingColumn, title(cols[k], catalogue)});
    }
    if (!result.faults.empty()) return result;

    bool lengthNamed = false;
    for (std::size_t k = 0; k < cols.size(); ++k)
        if (cols[k].storeColumn == bacnet::Length && named[k]) lengthNamed = true;
    const RowStore specs = emptyGrid(table, 1);
    const int key = keyColumn(table);
    for (std::size_t i = 1; i < parsed.records.size(); ++i) {
        const std::vector<std::string>& record = parsed.records[i];
        const int csvRow = static_cast<int>(i) + 1;
        if (isBlankRecord(record)) continue;
        std::vector<std::string> row(static_cast<std::size_t>(specs.columnCount()));
        for (const Column& c : cols)
            row[static_cast<std::size_t>(c.storeColumn)] = c.fallback.value_or("");
        bool rowOk = true;
        for (std::size_t f = 0; f < record.size(); ++f) {
            if (f >= header.size()) {
                if (!trimView(record[f]).empty()) {
                    result.faults.push_back({csvRow, TextId::CsvExtraFields, {}});
                    rowOk = false;
                    break;
                }
                continue;
            }
            if (fieldColumn[f] < 0) {
                if (emptyTitle[f] && !trimView(record[f]).empty()) {
                    result.faults.push_back({csvRow, TextId::CsvValueUnderEmptyTitle, {}});
                    rowOk = false;
                }
                continue;
            }
            const Column& c = cols[static_cast<std::size_t>(fieldColumn[f])];
            if (const std::optional<Refusal> refused = refusal(c, record[f])) {
                // The column's title, then the reason.
                result.faults.push_back(
                    {csvRow, TextId::ColumnSeparator,
                     title(c, catalogue) + catalogue[refused->entry] + refused->suffix});
                rowOk = false;
                continue;
            }
            row[static_cast<std::size_t>(c.storeColumn)] = record[f];
        }
        if (!rowOk) continue;
        if (trimView(row[static_cast<std::size_t>(key)]).empty()) {
            // An empty key would end the table and lose the rows after it.
            const auto keyColumnInfo = std::find_if(
                cols.begin(), cols.end(), [&](const Column& c) { return c.storeColumn == key; });
            result.faults.push_back(
                {csvRow, TextId::CsvEmptyKey, title(*keyColumnInfo, catalogue)});
            continue;
        }
        if (derivedLength && !lengthNamed)
            row[bacnet::Length] = writeGridLength(trimView(row[bacnet::DataType])).value_or("");
        result.rows.push_back(std::move(row));
        result.csvRows.push_back(csvRow);
    }
    if (!result.faults.empty()) {
        result.rows.clear();
        result.csvRows.clear();
    }
    return result;
}

void resetGrid(RowStore& grid, PointTable table) {
    grid.clearData();
    if (!isBacnetTable(table))
        for (int r = 1; r <= grid.lastDataRow(); ++r) grid.setCell(r, snmp::R_Enable, "Y");
}

Placement planPlacement(const RowStore& grid, PointTable table, int rowCount, bool append) {
    Placement p;
    p.firstRow = append ? tablefile::usedRows(grid, keyColumn(table)) + 1 : 1;
    const int room = grid.lastDataRow() - p.firstRow + 1;
    p.placed = std::min(rowCount, std::max(room, 0));
    p.refused = rowCount - p.placed;
    return p;
}

Placement placeRows(RowStore& grid, PointTable table,
                    const std::vector<std::vector<std::string>>& rows, bool append) {
    const Placement p = planPlacement(grid, table, static_cast<int>(rows.size()), append);
    if (!append) resetGrid(grid, table);
    for (int i = 0; i < p.placed; ++i) {
        const std::vector<std::string>& row = rows[static_cast<std::size_t>(i)];
        for (int c = 1; c < grid.columnCount() && c < static_cast<int>(row.size()); ++c)
            grid.setCell(p.firstRow + i, c, row[static_cast<std::size_t>(c)]);
    }
    return p;
}

} // namespace lintara::pointlist
