/*
 * Turns the rows of the SNMP grids into points with a place in the exchange area, then reads and
 * writes their values there. snmpPoints builds the list once from the configuration, and the four
 * accessors combine a point's place with an AreaBytes. They keep no state, so points have to be
 * listed again when the configuration changes.
 */
#include "core/simulation/SnmpPoints.h"

#include "core/area/ExchangeArea.h"
#include "core/tables/SnmpColumns.h"

#include <algorithm>

namespace lintara::simulation {

std::vector<SnmpPoint> snmpPoints(const Configuration& configuration) {
    const area::AreaModel model = area::AreaModel::build(configuration.grids());
    std::vector<SnmpPoint> points;
    for (const area::AreaPoint& p : model.points()) {
        if (isBacnetTable(p.table)) continue;
        const bool writeGrid = isWriteTable(p.table);
        // The model's points carry only name and place, so type and conversion are fetched from
        // the grid row they came from.
        const RowStore& grid =
            writeGrid ? configuration.tables.snmpWrite : configuration.tables.snmpRead;
        SnmpPoint s;
        s.table = p.table;
        s.row = p.row;
        s.description = p.name;
        s.integer =
            snmp::isIntegerType(grid.cell(p.row, snmp::gridColumn(snmp::R_Type, writeGrid)));
        // As the image reads it: any other text is "None".
        const int conversionColumn = writeGrid ? int{snmp::W_Conversion} : int{snmp::R_Conversion};
        s.conversion = conversionOf(grid.cell(p.row, conversionColumn)).value_or(Conversion::None);
        s.firstBit = p.firstBit;
        // Both ends belong to the point: bits 16 to 47 give 32.
        s.bits = static_cast<int>(std::min<std::int64_t>(p.lastBit - p.firstBit + 1, 8 * 1024));
        points.push_back(std::move(s));
    }
    // Stable, so that points of one table keep the model's order.
    std::stable_sort(points.begin(), points.end(),
                     [](const SnmpPoint& a, const SnmpPoint& b) { return a.table < b.table; });
    return points;
}

namespace {

Direction directionOf(const SnmpPoint& p) { return area::directionOf(p.table); }

} // namespace

std::int64_t readInteger(const AreaBytes& area, const SnmpPoint& point) {
    const int bits = std::min(point.bits, 64);
    return snmpIntegerFromBits(point.conversion,
                               area.readBits(directionOf(point), point.firstBit, bits), bits);
}

bool writeInteger(AreaBytes& area, const SnmpPoint& point, std::int64_t value) {
    const int bits = std::min(point.bits, 64);
    // Converted before anything is written: a refused value leaves the area as it was.
    const std::optional<std::uint64_t> raw = bitsFromSnmpInteger(point.conversion, value, bits);
    if (!raw) return false;
    area.writeBits(directionOf(point), point.firstBit,
                   point.conversion == Conversion::None ? bits : 32, *raw);
    return true;
}

std::string readString(const AreaBytes& area, const SnmpPoint& point) {
    std::string text;
    // Counts on a string starting at a whole byte: bit 24 is byte 3.
    const int first = static_cast<int>(point.firstBit / 8);
    for (int i = 0; i < point.bits / 8; ++i)
        text.push_back(static_cast<char>(area.byte(directionOf(point), first + i)));
    return text;
}

bool writeString(AreaBytes& area, const SnmpPoint& point, std::string_view value) {
    const std::size_t size = static_cast<std::size_t>(point.bits / 8);
    if (value.size() > size) return false;
    // Runs over the point's size, not the value's, to clear older text: "AB" over "WXYZ" leaves A,
    // B, 0, 0.
    for (std::size_t i = 0; i < size; ++i)
        area.writeBits(directionOf(point), point.firstBit + static_cast<std::int64_t>(i) * 8, 8,
                       i < value.size() ? static_cast<std::uint8_t>(value[i]) : 0);
    return true;
}

} // namespace lintara::simulation
