/*
 * Carries rows between grids and the sections of an XML file, guided by lists that pair attribute
 * names with grid columns. Element n of a section belongs to row n of its grid, in loading as in
 * writing. Loading fills grids that the caller has reset; writing builds either a whole new
 * document or one in which only the rows from a given one on are replaced. usedRows sets where a
 * table ends for writing and for the search for gaps. Nothing is saved here: the XML and the
 * refusals go back to the caller as text.
 */
#include "core/tables/TableFile.h"

#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/common/Version.h"

#include <algorithm>
#include <cstring>

namespace lintara::tablefile {

namespace {

// Attributes are written in list order, the order in which loadSection finds them fastest.
void appendRowAttributes(pugi::xml_node row, const SectionSource& source, int r) {
    for (const AttributeColumn& a : source.attributes)
        row.append_attribute(a.name).set_value(source.grid.cell(r, a.column).c_str());
}

// Returns false with `malformed` set at the first row that lacks a required attribute.
bool loadSection(const std::filesystem::path& file, pugi::xml_node section,
                 const SectionTarget& target, std::string& malformed, int& rowsInFile) {
    const std::size_t count = target.attributes.size();
    // One slot per expected attribute, null until it is found. The pointers lead into the XML
    // document, which must outlive this call.
    std::vector<const char*> values(count);
    int index = 0;
    for (const pugi::xml_node& row : section.children()) {
        if (row.type() != pugi::node_element) continue;
        // Counts elements only, from 1, so comments and text between rows do not shift the
        // numbering.
        ++index;
        // One walk over the row's attributes; they usually stand in the expected order, so the
        // search starts where the previous match left off.
        std::fill(values.begin(), values.end(), nullptr);
        std::size_t expected = 0;
        for (const pugi::xml_attribute& attribute : row.attributes()) {
            for (std::size_t k = 0; k < count; ++k) {
                // With three attributes in list order each is found at the first try. If the third
                // comes first, it takes three tries and expected becomes 3, which wraps round to 0
                // for the next search.
                const std::size_t i = (expected + k) % count;
                // A filled slot is passed over, so the first of two attributes with the same name
                // counts. A name that is not in the list matches no slot and is ignored.
                if (values[i] || std::strcmp(attribute.name(), target.attributes[i].name) != 0)
                    continue;
                values[i] = attribute.value();
                expected = i + 1;
                break;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            // A null fallback marks a required attribute. All slots are tested before any cell is
            // written, so a malformed row leaves its grid row alone.
            if (values[i] || target.attributes[i].fallback) continue;
            malformed = malformedMessage(file, "row " + std::to_string(index) + " of " +
                                                   section.name() + " has no attribute \"" +
                                                   target.attributes[i].name + "\"");
            return false;
        }
        // Set before the capacity test, so dropped rows are counted as well; a malformed row is
        // not.
        rowsInFile = index;
        if (index > target.grid.lastDataRow()) {
            ++target.dropped;
            // The walk goes on past the grid's end so that surplus rows are still counted and
            // checked for required attributes.
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const AttributeColumn& a = target.attributes[i];
            // assign() reuses the cell's buffer, which resetting the grid kept.
            target.grid.cell(index, a.column).assign(values[i] ? values[i] : a.fallback);
        }
    }
    return true;
}

} // namespace

// A count of 3 gives "0", "1", "2". The count must not be negative, as the cast would turn it into
// a huge size.
std::vector<std::string> numberTexts(int count) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) texts.push_back(std::to_string(i));
    return texts;
}

// A key cell of blanks alone counts as empty. Keys "a", "b", "", "c" give 2; a full grid gives its
// last data row.
int usedRows(const RowStore& grid, int keyColumn) {
    int rows = 0;
    while (rows < grid.lastDataRow() && !trimView(grid.cell(rows + 1, keyColumn)).empty()) ++rows;
    return rows;
}

std::optional<RowGap> findRowGap(const RowStore& grid, int keyColumn) {
    const int used = usedRows(grid, keyColumn);
    // Keys "a", "b", "", "c" give empty row 3 and one filled row after it. In a full grid emptyRow
    // lies past the end, the loop does not run and no gap is returned.
    RowGap gap{used + 1, 0};
    for (int r = gap.emptyRow + 1; r <= grid.lastDataRow(); ++r)
        if (!trimView(grid.cell(r, keyColumn)).empty()) ++gap.filledRows;
    if (gap.filledRows == 0) return std::nullopt;
    return gap;
}

// The cast matters where char is signed: bytes of non-ASCII UTF-8 text would be negative and pass
// for control characters. Tabs and line breaks count as such too. Column 0 is not searched.
std::optional<std::pair<int, int>> findControlCharacter(const RowStore& grid) {
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        for (int c = 1; c < grid.columnCount(); ++c)
            for (const char ch : grid.cell(r, c))
                if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return std::pair{r, c};
    return std::nullopt;
}

std::string malformedMessage(const std::filesystem::path& file, const std::string& fault) {
    return "The file \"" + utf8FromPath(file) + "\" is malformed: " + fault + ".";
}

// A caller has to look at both the load status and malformed: a file that loads as XML can still
// lack a section or a required attribute.
TableLoad loadTableFile(const std::filesystem::path& file,
                        std::initializer_list<SectionTarget> sections) {
    TableLoad result;
    pugi::xml_document doc;
    result.load = loadXmlFile(file, doc);
    if (result.load.status != XmlLoadStatus::Loaded) return result;

    const pugi::xml_node root = documentRoot(doc);
    for (const SectionTarget& target : sections) {
        const pugi::xml_node section = root.child(target.name);
        if (!section) {
            result.malformed =
                malformedMessage(file, std::string("it has no element \"") + target.name + "\"");
            return result;
        }
        // The entry is added first because loadSection counts into it by reference; a section
        // without rows thus keeps 0.
        result.rowsInFile.push_back(0);
        if (!loadSection(file, section, target, result.malformed, result.rowsInFile.back()))
            return result;
    }
    return result;
}

std::vector<int> trailingKeylessRows(const RowStore& grid, int keyColumn, int rowsInFile) {
    // Rows beyond the grid were dropped in loading, so the search ends at the smaller of the two
    // numbers.
    const int last = std::min(rowsInFile, grid.lastDataRow());
    int lastFilled = 0;
    for (int r = 1; r <= last; ++r)
        if (!trimView(grid.cell(r, keyColumn)).empty()) lastFilled = r;
    std::vector<int> rows;
    // Five rows with the keys "a", "", "c", "", "" give 4 and 5. Row 2 is left out because a
    // filled row follows it.
    for (int r = lastFilled + 1; r <= last; ++r) rows.push_back(r);
    return rows;
}

std::string tableXml(const char* rootName, std::initializer_list<SectionSource> sections) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(rootName);
    // Appended to the document, not to the root, which places the comment after the root element.
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    for (const SectionSource& source : sections) {
        // The section is written even when it has no rows, since loadTableFile calls a file
        // without it malformed.
        pugi::xml_node section = root.append_child(source.name);
        const int rows = usedRows(source.grid, source.keyColumn);
        for (int r = 1; r <= rows; ++r) appendRowAttributes(section.append_child("row"), source, r);
    }
    return xmlToString(doc);
}

namespace {

// What replacing the row would lose; empty when nothing.
std::string lostWithRow(pugi::xml_node row, Attributes known) {
    if (std::strcmp(row.name(), "row") != 0)
        return std::string("the element \"") + row.name() + "\"";
    // Any child counts here, be it an element, text or a comment.
    if (row.first_child()) return "content inside the row element";
    for (const pugi::xml_attribute& attribute : row.attributes()) {
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const AttributeColumn& a) {
            return std::strcmp(a.name, attribute.name()) == 0;
        });
        if (!isKnown) return std::string("the attribute \"") + attribute.name() + "\"";
    }
    return {};
}

} // namespace

// Elements before firstRow stay as the file has them. A failure shows in load or in refused, and
// xml is then not filled.
SectionRewrite rewriteSection(const std::filesystem::path& file, const SectionSource& source,
                              int firstRow) {
    SectionRewrite result;
    pugi::xml_document doc;
    result.load = loadXmlFile(file, doc);
    if (result.load.status != XmlLoadStatus::Loaded) return result;
    pugi::xml_node section = documentRoot(doc).child(source.name);
    if (!section) {
        result.refused =
            malformedMessage(file, std::string("it has no element \"") + source.name + "\"");
        return result;
    }

    // The old rows are only collected at first, so the walk never steps on from a removed node.
    std::vector<pugi::xml_node> replaced;
    pugi::xml_node lastKept; // the element the new rows follow
    int index = 0;
    for (pugi::xml_node node = section.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        // With firstRow 3 the elements 1 and 2 stay, lastKept ends on element 2, and those from 3
        // on are replaced.
        if (++index < firstRow) {
            lastKept = node;
            continue;
        }
        if (const std::string lost = lostWithRow(node, source.attributes); !lost.empty()) {
            result.refused = "The file \"" + utf8FromPath(file) + "\" holds, in row " +
                             std::to_string(index) + " of " + source.name + ", " + lost +
                             ", which replacing the row would lose.";
            return result;
        }
        replaced.push_back(node);
    }
    // Blanks alone in an empty section are its layout, not its content.
    for (pugi::xml_node node = section.first_child(); node;) {
        // The next node is fetched first because a removed one can no longer lead to it.
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_pcdata && trimView(node.value()).empty())
            section.remove_child(node);
        node = next;
    }

    pugi::xml_node previous = lastKept;
    const int rows = usedRows(source.grid, source.keyColumn);
    // When the grid ends before firstRow nothing is inserted, and the old rows from there on are
    // simply removed.
    for (int r = firstRow; r <= rows; ++r) {
        pugi::xml_node row;
        // Each new row follows the one before it, which keeps grid order. The other two cases can
        // arise only for the first new row, when no element was kept.
        if (previous)
            row = section.insert_child_after("row", previous);
        else if (!replaced.empty())
            row = section.insert_child_before("row", replaced.front());
        else
            row = section.append_child("row");
        appendRowAttributes(row, source, r);
        previous = row;
    }
    // The old rows go last because the first of them may have marked the place for the new ones.
    for (const pugi::xml_node& node : replaced) section.remove_child(node);
    // The file is written as UTF-8, whatever it was read from.
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_declaration && node.attribute("encoding"))
            node.attribute("encoding").set_value("UTF-8");
    result.xml = xmlToString(doc);
    return result;
}

} // namespace lintara::tablefile
