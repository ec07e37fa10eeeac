/*
 * Turns the enabled rows of the SNMP read and write grids into the text of a MIB module.
 * writeMibFile runs the whole path: readMibPoints filters and checks the rows, mibLines lays them
 * out as text, and writeLines encodes and stores that text. A point's place in its list, not its
 * grid row, becomes its object number, so both steps depend on the list order. The descriptions
 * are checked while reading; mibLines puts them into the module as they are, so lists built
 * elsewhere must keep the same rules.
 */
#include "core/exports/MibFile.h"

#include "core/common/Text.h"
#include "core/product/ProductTypes.h"
#include "core/tables/CellReading.h"
#include "core/tables/SnmpTable.h"

#include <array>
#include <set>

namespace lintara::exports {

namespace {

// The object line of one point: item `n` of its buffer.
std::string objectLine(const MibPoint& p, std::size_t n, std::string_view defaultName,
                       std::string_view access, std::string_view parent) {
    // Without a description the object is named after its parent and number, such as
    // "bufferinval3" for the third read point, and its DESCRIPTION text stays empty.
    std::string line =
        p.description.empty() ? std::string(defaultName) + std::to_string(n) : p.description;
    line += p.integer ? " OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS "
                      : " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS ";
    line += access;
    line += " STATUS current DESCRIPTION \"";
    line += p.description;
    line += "\" ::= { ";
    // Parent and number together place the object in the tree. The number counts from 1, although
    // the caller takes the point from index n - 1.
    line += parent;
    line += ' ';
    line += std::to_string(n);
    line += " }";
    return line;
}

std::string arc(std::uint32_t n) { return std::to_string(n); }

} // namespace

// Walks the read grid and then the write grid with the same loop and stops at the first fault. The
// result holds either the points of both directions or a failed outcome with both lists empty.
MibPoints readMibPoints(const Configuration& configuration) {
    MibPoints out;
    const LoadedTables& tables = configuration.tables;
    const std::filesystem::path snmpTableFile = configuration.folder.snmpTableFile();
    const RowsOfFile rows =
        rowsOfFile(tables.snmpLoad, tables.snmpRead, tables.snmpWrite, inputFault(snmpTableFile),
                   sectionName(PointTable::SnmpRead), sectionName(PointTable::SnmpWrite));
    if (!rows.outcome.ok) {
        out.outcome = rows.outcome;
        return out;
    }

    // The write grid's columns are a part of the read grid's, at other places.
    struct Section {
        // The grid and the list are references: pushing into `list` fills `out` directly, even
        // through a const Section, so `out` must outlive the array.
        const RowStore& grid;
        int rows;
        const char* name;
        int enable, type, description;
        std::vector<MibPoint>& list;
    };
    // Read comes before write, so a name used in both grids is reported at its write row.
    const std::array<Section, 2> sections = {{
        {tables.snmpRead, rows.read, sectionName(PointTable::SnmpRead), snmp::R_Enable,
         snmp::R_Type, snmp::R_Description, out.read},
        {tables.snmpWrite, rows.write, sectionName(PointTable::SnmpWrite), snmp::W_Enable,
         snmp::W_Type, snmp::W_Description, out.write},
    }};
    // One set serves both grids because all objects share the names of one module. With "temp" in
    // read row 2 and again in write row 5, the export fails at write row 5. Empty descriptions
    // never enter the set.
    std::set<std::string, std::less<>> used;
    for (const Section& s : sections) {
        for (int row = 1; row <= s.rows; ++row) {
            // A row without Enable was loaded as enabled, as the editors and the check load it.
            if (!cell::ticked(s.grid.cell(row, s.enable))) continue;
            // Clears both lists, so that a caller never sees the points gathered before the fault,
            // and returns a copy of `out` for the loop to hand on.
            const auto fail = [&](const std::string& why) {
                out.outcome = Outcome::failure(inputFault(snmpTableFile) + "row " +
                                               std::to_string(row) + " of " + s.name + " " + why);
                out.read.clear();
                out.write.clear();
                return out;
            };
            // Tested before the point is added: the 256th enabled row still fits and the 257th
            // fails. Disabled rows were skipped above and do not count, and each direction has its
            // own limit.
            if (s.list.size() == kMibMaxPoints)
                return fail("is one enabled row more than the " + std::to_string(kMibMaxPoints) +
                            " the converter holds.");
            MibPoint p;
            p.description = s.grid.cell(row, s.description);
            p.integer = snmp::isIntegerType(s.grid.cell(row, s.type));
            p.row = row;
            // An empty description is allowed and skips these checks, since mibLines then makes up
            // a numbered name.
            if (!p.description.empty()) {
                // The description names the object: it must be a name of the module's own.
                if (!isValidPointDescription(p.description))
                    return fail(
                        "has the description \"" + std::string(p.description) +
                        "\", which is no name: letters and digits only, the first a small letter.");
                // The image keeps the first 16 bytes, the device would answer to those.
                if (p.description.size() > std::size_t{snmp::kNameLength})
                    return fail("has the description \"" + p.description + "\", longer than the " +
                                std::to_string(snmp::kNameLength) + " characters a name may have.");
                // Names such as "hellostring" already stand in the fixed lines of mibLines; a
                // second definition would make references to the name ambiguous.
                if (isMibModuleName(p.description))
                    return fail("has the description \"" + p.description +
                                "\", a name the MIB module defines itself.");
                // insert reports false when the name is already in the set. The comparison is
                // exact, so "tempA" and "tempa" count as two names.
                if (!used.insert(p.description).second)
                    return fail("has the description \"" + p.description +
                                "\", which an earlier enabled row has too.");
            }
            // The position taken here is the object number. With rows 1 and 3 enabled and row 2
            // disabled, row 3 becomes object 2.
            s.list.push_back(std::move(p));
        }
    }
    return out;
}

// Builds the module from top to bottom: the fixed head, the read objects, the write objects, then
// one notification for each read point. Empty lists still give a module with its blocks and
// branches.
std::vector<std::string> mibLines(const std::vector<MibPoint>& read,
                                  const std::vector<MibPoint>& write) {
    // The CONTACT-INFO text opens its quote on the street line and closes it after the e-mail, so
    // those four lines belong together. LAST-UPDATED repeats the time of the newest REVISION, and
    // the two have to change together.
    std::vector<std::string> lines = {
        "GATEWAY DEFINITIONS ::= BEGIN",
        "IMPORTS",
        "       MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE",
        "         FROM SNMPv2-SMI",
        "         DisplayString, TimeStamp",
        "         FROM SNMPv2-TC",
        "         enterprises",
        "         FROM RFC1155-SMI;",
        "",
        "identity MODULE-IDENTITY",
        "    LAST-UPDATED \"201701310000Z\"",
        "    ORGANIZATION \"" + std::string(maker::kWebHost) + "\"",
        "    CONTACT-INFO",
        "\t \"" + std::string(maker::kPostalStreet),
        "    " + std::string(maker::kPostalTown),
        "    " + std::string(maker::kPostalCountry),
        "    E-mail: " + std::string(maker::kEmail) + "\"",
        "    DESCRIPTION",
        "\t\"MIB objects for agent module \"",
        "    REVISION     \"201701310000Z\"",
        "    DESCRIPTION",
        "\t\"Corrected notification \"",
        "    REVISION     \"200202060000Z\"",
        "    DESCRIPTION",
        "\t\"First draft\"",
        "    ::= { marvolt 2 }",
        "marvolt          OBJECT IDENTIFIER ::= { enterprises " +
            std::to_string(maker::kEnterpriseNumber) + " }",
        "gateway OBJECT IDENTIFIER::= { marvolt " + arc(mib::kGatewayArc) + " }",
        "application OBJECT IDENTIFIER::= { gateway " + arc(mib::kApplicationArc) + " }",
        "data OBJECT IDENTIFIER::= { application " + arc(mib::kDataArc) + " }",
        "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
        "DESCRIPTION \"\" ::= { data " +
            arc(mib::kHelloArc) + "}",
        "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  "
        "DESCRIPTION \"\" ::= { data " +
            arc(mib::kCountInArc) + "}",
        "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  "
        "DESCRIPTION \"\" ::= { data " +
            arc(mib::kCountOutArc) + "}",
        "bufferin OBJECT IDENTIFIER::= { data " + arc(mib::kBufferInArc) + " }",
    };
    // A read point takes two lines, its object and its notification, and a write point one. The
    // other lines still to come are 16 blocks, five branch lines and END, 22 in all, which the 24
    // covers.
    lines.reserve(lines.size() + 2 * read.size() + write.size() + 24);
    // The blocks take numbers 1 to 8 below bufferin, which leaves kValuesArc, 9, free for the
    // branch of the points.
    for (std::uint32_t k = 1; k <= mib::kBlocks; ++k) {
        const std::string d = std::to_string(k);
        lines.push_back("bufferinblk" + d +
                        " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
                        "DESCRIPTION \"data block n." +
                        d + "\" ::= { bufferin " + d + " }");
    }
    // The third read point ends up at 1.1.1.4.9.3 below the enterprise number: gateway,
    // application, data, bufferin, bufferinval, point.
    lines.push_back(" bufferinval OBJECT IDENTIFIER::= { bufferin " + arc(mib::kValuesArc) + " }");
    for (std::size_t n = 1; n <= read.size(); ++n)
        lines.push_back(objectLine(read[n - 1], n, "bufferinval", "read-only", "bufferinval"));
    lines.push_back("bufferout OBJECT IDENTIFIER::= { data " + arc(mib::kBufferOutArc) + " }");
    for (std::uint32_t k = 1; k <= mib::kBlocks; ++k) {
        const std::string d = std::to_string(k);
        lines.push_back("bufferoutblk" + d +
                        " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current "
                        "DESCRIPTION \"data block n." +
                        d + "\" ::= { bufferout " + d + " }");
    }
    // Write points are numbered from 1 again; their branch differs from the read one in the
    // bufferout number, so the first is 1.1.1.5.9.1.
    lines.push_back(" bufferoutval OBJECT IDENTIFIER::= { bufferout " + arc(mib::kValuesArc) +
                    " }");
    for (std::size_t m = 1; m <= write.size(); ++m)
        lines.push_back(objectLine(write[m - 1], m, "bufferoutval", "read-write", "bufferoutval"));
    // Notifications hang below application, beside data, so the one for read point k is 1.1.2.1.k.
    lines.push_back("traps OBJECT IDENTIFIER::= { application " + arc(mib::kTrapsArc) + " }");
    lines.push_back(" trapsval OBJECT IDENTIFIER::= { traps " + arc(mib::kTrapsValuesArc) + " }");
    // A notification carries its object; it has no SYNTAX or MAX-ACCESS of its own.
    for (std::size_t k = 1; k <= read.size(); ++k) {
        const MibPoint& p = read[k - 1];
        // Must give the same name as objectLine gave the read point, default included, or the
        // notification would refer to an object the module does not define.
        const std::string name =
            p.description.empty() ? "bufferinval" + std::to_string(k) : p.description;
        lines.push_back("trapval" + std::to_string(k) + " NOTIFICATION-TYPE OBJECTS { " + name +
                        " } STATUS current DESCRIPTION \"" + p.description + "\" ::= { trapsval " +
                        std::to_string(k) + " }");
    }
    lines.push_back("END");
    return lines;
}

// A fault in the points returns before anything is written, so an existing file at `out` stays as
// it was.
Outcome writeMibFile(const std::filesystem::path& out, const Configuration& configuration) {
    const MibPoints points = readMibPoints(configuration);
    if (!points.outcome.ok) return points.outcome;
    return writeLines(out, mibLines(points.read, points.write));
}

} // namespace lintara::exports
