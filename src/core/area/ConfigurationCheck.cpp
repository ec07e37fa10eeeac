/*
 * Runs the checks of a stored configuration and turns their differing results into one list of
 * ConfigurationFault. checkConfiguration goes through the communication settings, the BACnet and
 * SNMP tables, texts a spreadsheet would take for formulas and rows without a key, and ends with
 * the findings of an AreaModel built from the same tables. checkBeforeWriting runs that whole
 * check and then keeps the errors in the files one output reads, so warnings and notes do not hold
 * an output back. The remaining functions put faults and findings into words, taking most texts
 * from the catalogue passed in.
 */
#include "core/area/ConfigurationCheck.h"

#include "core/common/Text.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/projects/ConfigurationFiles.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/CellReading.h"
#include "core/tables/SnmpTable.h"
#include "core/tables/TableFile.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace lintara::area {

namespace {

namespace fs = std::filesystem;

// The catalogue supplies the translatable sentence; the suffix is appended as it stands, so it has
// to bring its own separator.
std::string tableFaultMessage(const TableFault& f, const TextCatalogue& texts) {
    return texts[f.entry] + f.suffix;
}

// Names a point from outside its own row, so it gives section, row, name and bits. findingMessage
// uses it for the other points of a finding, which may lie in another table than the point
// reported.
std::string pointText(const AreaPoint& p) {
    return std::string(sectionName(p.table)) + " row " + std::to_string(p.row) + " \"" + p.name +
           "\" " + bitRangeText(p);
}

} // namespace

int ConfigurationCheck::errorCount() const {
    return static_cast<int>(std::count_if(faults.begin(), faults.end(),
                                          [](const auto& f) { return f.level == Level::Error; }));
}

// Fixed English words, independent of the catalogue. The switch has no default, so a compiler can
// warn about a newly added level; the empty string is reached just by a value outside the
// enumeration.
const char* levelWord(Level level) {
    switch (level) {
    case Level::Error:
        return "error";
    case Level::Warning:
        return "warning";
    case Level::Note:
        return "note";
    }
    return "";
}

// Table and row are tested separately, so a fault of a whole section keeps its section name and
// shows "-" for the row alone. Row 0 means no row because rows count from 1.
std::string faultLine(const ConfigurationFault& fault) {
    return fault.file + ":" + (fault.table.empty() ? "-" : fault.table) + ":" +
           (fault.row > 0 ? std::to_string(fault.row) : "-") + ": " + levelWord(fault.level) +
           ": " + fault.message;
}

Outcome checkBeforeWriting(const Configuration& configuration, Output output,
                           const TextCatalogue& texts, std::size_t maxLines) {
    // Decides by the file name stored in the fault, so a check that files its error under another
    // name changes which outputs it blocks. A damaged SNMP table, for example, stops the image and
    // the MIB module but not the EDE file.
    const auto reads = [output](const std::string& file) {
        switch (output) {
        case Output::Image:
            return true;
        case Output::EdeFile:
            return file == kCommunicationFileName || file == kBacnetTableFileName;
        case Output::MibFile:
            return file == kSnmpTableFileName;
        }
        return true;
    };
    std::string lines;
    std::size_t errors = 0;
    // The order of the conditions matters: errors rises just for an error in a file that is read,
    // and it goes on rising after the limit. With 25 such errors and maxLines 20, 20 lines are
    // listed and 5 are announced as further ones. The temporary result lives through the loop
    // because its member is named directly; a getter returning a reference would not ensure that.
    for (const ConfigurationFault& f : checkConfiguration(configuration, texts).faults)
        if (f.level == Level::Error && reads(f.file) && ++errors <= maxLines)
            lines += "\n" + faultLine(f);
    if (errors == 0) return Outcome::done();
    if (errors > maxLines)
        lines += "\n" + texts[TextId::FurtherErrors] + std::to_string(errors - maxLines);
    return Outcome::failure(texts[TextId::OutputRefusedByCheck] + lines);
}

// finding.point and the numbers in others are positions in model.points(), so the finding has to
// come from this very model.
std::string findingMessage(const AreaModel& model, const Finding& finding,
                           const TextCatalogue& texts) {
    const AreaPoint& p = model.points()[static_cast<std::size_t>(finding.point)];
    std::string message =
        "\"" + p.name + "\" " + bitRangeText(p) + ": " + texts[textEntry(finding.kind)];
    const std::span<const int> others = model.others(finding);
    // A finding without other points, such as a point running past the area, skips this loop and
    // its message ends with the catalogue's text.
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i > 0) message += ", ";
        message += pointText(model.points()[static_cast<std::size_t>(others[i])]);
    }
    return message;
}

// Keeps the order of model.findings(), which goes by level first and by table and row within a
// level, so the faults of one table need not stand together.
std::vector<ConfigurationFault> areaFaults(const AreaModel& model, const TextCatalogue& texts) {
    std::vector<ConfigurationFault> faults;
    for (const Finding& f : model.findings()) {
        const AreaPoint& p = model.points()[static_cast<std::size_t>(f.point)];
        faults.push_back({fileName(p.table), sectionName(p.table), p.row, levelOf(f.kind),
                          findingMessage(model, f, texts)});
    }
    return faults;
}

ConfigurationCheck checkConfiguration(const Configuration& configuration,
                                      const TextCatalogue& texts) {
    ConfigurationCheck result;
    auto& out = result.faults;

    // Communication parameters of the stored mode.
    const CommunicationSettingsLoad& settings = configuration.communication;
    // A load message means the file could not be taken as it is. It is then the one fault reported
    // for the parameters; checking the values as well would judge settings that were not properly
    // read.
    if (!settings.load.message.empty()) {
        out.push_back({kCommunicationFileName, "", 0, Level::Error, settings.load.message});
    } else {
        for (const ParGenFault& f : findParGenFaults(settings))
            out.push_back({kCommunicationFileName, "", 0, f.warning ? Level::Warning : Level::Error,
                           texts[f.entry] + f.detail});
    }

    const LoadedTables& tables = configuration.tables;
    for (const std::string& fault : tables.faults) {
        // A load fault arrives as plain text, and its file is recognised by the BACnet file's name
        // occurring in it. Text without that name is filed under the SNMP table, so the wording of
        // these messages decides which outputs they block.
        const bool bacnetFile = fault.find(kBacnetTableFileName) != std::string::npos;
        out.push_back(
            {bacnetFile ? kBacnetTableFileName : kSnmpTableFileName, "", 0, Level::Error, fault});
    }
    // The load gives counts, not row numbers, so each file gets at most one fault, without section
    // or row, that covers both of its grids.
    const int droppedBacnetRows = tables.bacnetLoad.droppedRead + tables.bacnetLoad.droppedWrite;
    const int droppedSnmpRows = tables.snmpLoad.droppedRead + tables.snmpLoad.droppedWrite;
    if (droppedBacnetRows > 0)
        out.push_back({kBacnetTableFileName, "", 0, Level::Error,
                       texts[TextId::RowsDroppedByOk] + std::to_string(droppedBacnetRows)});
    if (droppedSnmpRows > 0)
        out.push_back({kSnmpTableFileName, "", 0, Level::Error,
                       texts[TextId::RowsDroppedByOk] + std::to_string(droppedSnmpRows)});

    // The BACnet table: every faulty row naming its grid, then the whole table; then the names
    // the device would hold twice.
    {
        // A ParGen.xml that did not load gives the default limit.
        const int capacity = rowCapacity(PointTable::BacnetRead, longDescriptions(settings.record));
        const auto section = [](bool writeGrid) {
            return sectionName(writeGrid ? PointTable::BacnetWrite : PointTable::BacnetRead);
        };
        // Row 0 marks a fault of the whole table. Its section is then left empty too, because the
        // read and write grids are checked together.
        for (const BacnetTableFault& f :
             findBacnetTableFaults(tables.bacnetRead, tables.bacnetWrite, capacity))
            out.push_back({kBacnetTableFileName, f.fault.row > 0 ? section(f.writeGrid) : "",
                           f.fault.row, Level::Error, tableFaultMessage(f.fault, texts)});
        // A clash is a warning and does not stop an output. It is filed on the row c.row and names
        // the other row in its text; the two may lie in different grids, hence the two separate
        // grid flags.
        for (const BacnetNameClash& c :
             findBacnetNameClashes(tables.bacnetRead, tables.bacnetWrite, capacity)) {
            const RowStore& grid = c.writeGrid ? tables.bacnetWrite : tables.bacnetRead;
            out.push_back({kBacnetTableFileName, section(c.writeGrid), c.row, Level::Warning,
                           "\"" + grid.cell(c.row, bacnet::Mnemonic) +
                               "\": " + texts[TextId::BacnetNameNotUnique] +
                               section(c.otherWriteGrid) + " row " + std::to_string(c.otherRow)});
        }
    }

    // The SNMP table: every fault in one pass, equal descriptions a fault of the whole table.
    for (const SnmpTableFault& f : findSnmpTableFaults(tables.snmpRead, tables.snmpWrite)) {
        // A fault that belongs to neither grid, such as equal descriptions across the table, gets
        // an empty section.
        const char* section = f.grid == SnmpGrid::Read    ? sectionName(PointTable::SnmpRead)
                              : f.grid == SnmpGrid::Write ? sectionName(PointTable::SnmpWrite)
                                                          : "";
        out.push_back({kSnmpTableFileName, section, f.fault.row, Level::Error,
                       tableFaultMessage(f.fault, texts)});
    }

    // Texts a spreadsheet opening the CSV point list or the EDE file would run as a formula. They
    // are written as they stand, so this is only a warning.
    {
        // The emptiness test has to come first, as front() of an empty view is undefined. Just the
        // first character counts: "-5 outside" is reported, "T-5" is not.
        const auto formulaLike = [](std::string_view text) {
            return !text.empty() &&
                   std::string_view("=+-@").find(text.front()) != std::string_view::npos;
        };
        const auto warning = [&](const std::string& file, const char* section, int row,
                                 std::string_view what, const std::string& text) {
            out.push_back(
                {file, section, row, Level::Warning,
                 std::string(what) + " \"" + text + "\" " + texts[TextId::FormulaLikeText]});
        };
        fs::path folder = configuration.folder.path();
        // A path written with a trailing separator has an empty last part, so "conf/plant/" is cut
        // back to "conf/plant" before the name "plant" is read.
        if (!folder.has_filename()) folder = folder.parent_path();
        const std::string configurationName = utf8FromPath(folder.filename());
        if (formulaLike(configurationName))
            warning(configurationName, "", 0, "The configuration's name", configurationName);
        const pargen::Id deviceName = deviceNameElement(settings.record);
        // An element that was not stored has no value and is passed over.
        if (const std::optional<std::string>& stored = settings.stored[deviceName];
            stored && formulaLike(*stored))
            warning(kCommunicationFileName, "", 0, pargen::name(deviceName), *stored);
        // Holds references to the grids of the checked configuration and is used within this block
        // alone. keyColumn settles how far down the grid is read, columns which texts are looked
        // at.
        struct Named {
            const RowStore& grid;
            int keyColumn;
            const char *file, *section;
            std::vector<std::pair<int, const char*>> columns;
        };
        const Named named[] = {
            {tables.bacnetRead,
             bacnet::DataType,
             kBacnetTableFileName,
             sectionName(PointTable::BacnetRead),
             {{bacnet::Mnemonic, "Mnemonic"}}},
            {tables.bacnetWrite,
             bacnet::DataType,
             kBacnetTableFileName,
             sectionName(PointTable::BacnetWrite),
             {{bacnet::Mnemonic, "Mnemonic"}}},
            {tables.snmpRead,
             snmp::R_CommunityName,
             kSnmpTableFileName,
             sectionName(PointTable::SnmpRead),
             {{snmp::R_Description, "Description"}, {snmp::R_Mnemonic, "Mnemonic"}}},
            {tables.snmpWrite,
             snmp::W_CommunityName,
             kSnmpTableFileName,
             sectionName(PointTable::SnmpWrite),
             {{snmp::W_Description, "Description"}, {snmp::W_Mnemonic, "Mnemonic"}}},
        };
        // Rows count from 1 and the last used row is included. One row can give several warnings,
        // one for each column that begins with such a character.
        for (const Named& n : named)
            for (int r = 1; r <= tablefile::usedRows(n.grid, n.keyColumn); ++r)
                for (const auto& [column, what] : n.columns)
                    if (formulaLike(n.grid.cell(r, column)))
                        warning(n.file, n.section, r, what, n.grid.cell(r, column));
    }

    // Rows a file holds after its tables' last filled key. The editors never write them, but
    // the image reads them: an enabled SNMP row becomes a point without a community, an empty
    // BACnet row moves the image's numbers of the rows after it.
    struct Trailing {
        // rowsInFile comes from the load because usedRows ends at the last filled key and so
        // cannot show that rows follow it.
        PointTable table;
        const RowStore& grid;
        int rowsInFile;
        TextId entry;
    };
    const Trailing trailing[] = {
        {PointTable::BacnetRead, tables.bacnetRead, tables.bacnetLoad.rowsInFileRead,
         TextId::BacnetReadRowWithoutType},
        {PointTable::BacnetWrite, tables.bacnetWrite, tables.bacnetLoad.rowsInFileWrite,
         TextId::BacnetWriteRowWithoutType},
        {PointTable::SnmpRead, tables.snmpRead, tables.snmpLoad.rowsInFileRead,
         TextId::SnmpReadRowWithoutCommunity},
        {PointTable::SnmpWrite, tables.snmpWrite, tables.snmpLoad.rowsInFileWrite,
         TextId::SnmpWriteRowWithoutCommunity},
    };
    // The loop below reads R_Enable for both SNMP grids. Should the two columns ever differ, this
    // stops the build instead of letting the write grid be judged by the wrong cell.
    static_assert(int{snmp::R_Enable} == int{snmp::W_Enable});
    for (const Trailing& t : trailing) {
        // Only enabled SNMP rows become points.
        const bool enabledOnly = !isBacnetTable(t.table);
        // For a BACnet row the first condition already decides, so its cells are not read through
        // an SNMP column number. A disabled SNMP row is passed over.
        for (const int r : tablefile::trailingKeylessRows(t.grid, keyColumn(t.table), t.rowsInFile))
            if (!enabledOnly || cell::ticked(t.grid.cell(r, snmp::R_Enable)))
                out.push_back(
                    {fileName(t.table), sectionName(t.table), r, Level::Error, texts[t.entry]});
    }

    // The area comes last, so its faults follow those of the single tables, and rows that cannot
    // be placed in the area are simply absent from the model.
    const AreaModel model = AreaModel::build(tables.grids());
    for (ConfigurationFault& f : areaFaults(model, texts)) out.push_back(std::move(f));
    return result;
}

} // namespace lintara::area
