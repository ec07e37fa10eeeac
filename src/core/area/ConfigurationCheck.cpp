#include "core/area/ConfigurationCheck.h"

#include "core/parameters/CommunicationSettings.h"
#include "core/projects/ConfigurationFiles.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace lintara::area {

namespace {

namespace fs = std::filesystem;

// ---- The editors' own checks --------------------------------------------------------------
// The editors' check routines stop at their first fault. Every fault is found here by running
// them again and again: a row found faulty is replaced by a harmless one (a BACnet row) or
// disabled (an SNMP row). Only this block knows the routines' names.

using TableCheck = std::function<std::optional<TableFault>(const RowStore&, const RowStore&)>;

std::optional<TableFault> checkBacnet(const RowStore& read, const RowStore& write, int capacity) {
    return checkBacnetTables(read, write, capacity);
}
std::optional<TableFault> checkSnmp(const RowStore& read, const RowStore& write) {
    return checkSnmpTables(read, write);
}

// The faulty rows of `grid` (checked as one half of the tables, the other half `other`), in
// order; `neutralise` makes a row pass. Stops at a fault of the whole table (row 0).
std::vector<TableFault> rowFaults(RowStore& grid, const RowStore& other, bool gridIsRead,
                                  const TableCheck& check,
                                  const std::function<void(RowStore&, int)>& neutralise) {
    std::vector<TableFault> faults;
    for (;;) {
        const std::optional<TableFault> f = gridIsRead ? check(grid, other) : check(other, grid);
        if (!f || f->row <= 0 || f->row > grid.lastDataRow()) break;
        faults.push_back(*f);
        neutralise(grid, f->row);
    }
    return faults;
}

// A type both grids offer that takes bytes and any Length, so a row of it passes in either.
constexpr std::string_view kHarmlessType = [] {
    for (const bacnet::ObjectType& t : bacnet::kBacnetObjectTypes)
        if (t.inRead && t.inWrite && !t.binary && !t.readLength.entry) return t.name;
    throw "no type passes with any Length";
}();

void neutraliseBacnetRow(RowStore& grid, int r) {
    grid.setCell(r, bacnet::DataType, std::string(kHarmlessType));
    grid.setCell(r, bacnet::EngUnit, "0");
    grid.setCell(r, bacnet::Position, "0");
    grid.setCell(r, bacnet::StartBit, "");
    grid.setCell(r, bacnet::Length, "1");
    grid.setCell(r, bacnet::Mnemonic, "");
}

void disableSnmpRow(RowStore& grid, int r) { grid.setCell(r, snmp::R_Enable, "N"); }
static_assert(int{snmp::R_Enable} == int{snmp::W_Enable});

// ---- Assembling the report ------------------------------------------------------------------

std::string tableFaultMessage(const TableFault& f, const TextCatalogue& texts) {
    return texts[f.entry] + f.suffix;
}

std::string pointText(const AreaPoint& p) {
    return std::string(sectionName(p.table)) + " row " + std::to_string(p.row) + " \"" + p.name +
           "\" " + bitRangeText(p);
}

} // namespace

int ConfigurationCheck::errorCount() const {
    return static_cast<int>(std::count_if(faults.begin(), faults.end(),
                                          [](const auto& f) { return f.level == Level::Error; }));
}

std::string findingMessage(const AreaModel& model, const Finding& finding,
                           const TextCatalogue& texts) {
    const AreaPoint& p = model.points()[static_cast<std::size_t>(finding.point)];
    std::string message =
        "\"" + p.name + "\" " + bitRangeText(p) + ": " + texts[textEntry(finding.kind)];
    const std::span<const int> others = model.others(finding);
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i > 0) message += ", ";
        message += pointText(model.points()[static_cast<std::size_t>(others[i])]);
    }
    return message;
}

std::vector<ConfigurationFault> areaFaults(const AreaModel& model, const TextCatalogue& texts) {
    std::vector<ConfigurationFault> faults;
    for (const Finding& f : model.findings()) {
        const AreaPoint& p = model.points()[static_cast<std::size_t>(f.point)];
        faults.push_back({fileName(p.table), sectionName(p.table), p.row, levelOf(f.kind),
                          findingMessage(model, f, texts)});
    }
    return faults;
}

ConfigurationCheck checkConfiguration(const fs::path& confDir, const TextCatalogue& texts) {
    ConfigurationCheck result;
    auto& out = result.faults;

    // Communication parameters of the stored mode.
    const CommunicationSettingsLoad settings =
        readCommunicationSettings(confDir / kCommunicationFileName);
    if (!settings.load.message.empty()) {
        out.push_back({kCommunicationFileName, "", 0, Level::Error, settings.load.message});
    } else {
        for (const ParGenFault& f : findParGenFaults(settings))
            out.push_back({kCommunicationFileName, "", 0, f.warning ? Level::Warning : Level::Error,
                           texts[f.entry] + f.detail});
    }

    LoadedTables tables = loadTables(confDir);
    for (const std::string& fault : tables.faults) {
        const bool bacnetFile = fault.find(kBacnetTableFileName) != std::string::npos;
        out.push_back(
            {bacnetFile ? kBacnetTableFileName : kSnmpTableFileName, "", 0, Level::Error, fault});
    }
    if (tables.droppedBacnetRows > 0)
        out.push_back({kBacnetTableFileName, "", 0, Level::Error,
                       texts[TextId::RowsDroppedByOk] + std::to_string(tables.droppedBacnetRows)});
    if (tables.droppedSnmpRows > 0)
        out.push_back({kSnmpTableFileName, "", 0, Level::Error,
                       texts[TextId::RowsDroppedByOk] + std::to_string(tables.droppedSnmpRows)});

    // The BACnet table, each half on its own so that a fault names its grid.
    {
        const LongDescriptionsRead limit = readLongDescriptions(confDir / kCommunicationFileName);
        const int capacity = bacnet::capacity(limit.longDescriptions);
        const int unlimited = bacnet::capacity(false) * 2;
        RowStore read = tables.bacnetRead, write = tables.bacnetWrite;
        const RowStore none = makeBacnetGrid(true, 1);
        const TableCheck rows = [&](const RowStore& r, const RowStore& w) {
            return checkBacnet(r, w, unlimited);
        };
        for (const TableFault& f : rowFaults(read, none, true, rows, neutraliseBacnetRow))
            out.push_back({kBacnetTableFileName, bacnet::kReadSection, f.row, Level::Error,
                           tableFaultMessage(f, texts)});
        for (const TableFault& f : rowFaults(write, read, false, rows, neutraliseBacnetRow))
            out.push_back({kBacnetTableFileName, bacnet::kWriteSection, f.row, Level::Error,
                           tableFaultMessage(f, texts)});
        if (const std::optional<TableFault> f = checkBacnet(read, write, capacity))
            out.push_back(
                {kBacnetTableFileName, "", 0, Level::Error, tableFaultMessage(*f, texts)});
    }

    // The SNMP table likewise; equal descriptions are a fault of the whole table.
    {
        RowStore read = tables.snmpRead, write = tables.snmpWrite;
        const RowStore none = makeSnmpGrid(true); // no Community Name: no rows
        const TableCheck rows = checkSnmp;
        for (const TableFault& f : rowFaults(read, none, true, rows, disableSnmpRow))
            out.push_back({kSnmpTableFileName, snmp::kReadSection, f.row, Level::Error,
                           tableFaultMessage(f, texts)});
        for (const TableFault& f : rowFaults(write, read, false, rows, disableSnmpRow))
            out.push_back({kSnmpTableFileName, snmp::kWriteSection, f.row, Level::Error,
                           tableFaultMessage(f, texts)});
        if (const std::optional<TableFault> f = checkSnmp(read, write))
            out.push_back({kSnmpTableFileName, "", 0, Level::Error, tableFaultMessage(*f, texts)});
    }

    const AreaModel model = AreaModel::build(tables.grids());
    for (ConfigurationFault& f : areaFaults(model, texts)) out.push_back(std::move(f));
    return result;
}

} // namespace lintara::area
