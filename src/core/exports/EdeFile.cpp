/*
 * Turns the BACnet read and write grids of a configuration into numbered objects, and those
 * objects into the lines of a semicolon-separated file. Data runs one way: device settings first,
 * then the rows, checked and numbered in order, then the lines, which are written last. A fault
 * travels back in an Outcome and ends the work before the output is written. Fields are joined
 * without quoting, so the text has to be checked while the objects are built; the line builder
 * repeats none of those checks.
 */
#include "core/exports/EdeFile.h"

#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/product/ProductTypes.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/PointTables.h"

#include <array>
#include <cstdio>
#include <optional>

namespace lintara::exports {

namespace {

// Worked out at compile time to size the per-type counters in readEdeObjects. The search starts at
// 0, so the fallback type 0 has a slot whatever the table holds.
constexpr int kHighestTypeNumber = [] {
    int highest = 0;
    for (const bacnet::ObjectType& t : bacnet::kBacnetObjectTypes)
        highest = t.edeNumber > highest ? t.edeNumber : highest;
    return highest;
}();

// Limits in characters, not bytes; readEdeObjects picks one of them by the long-names setting.
constexpr std::size_t kShortNameChars = 16;
constexpr std::size_t kLongNameChars = 32;

// The first `count` characters of UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count) {
    // i is a byte offset and n counts characters, so the cut never falls inside a multi-byte
    // character: two characters of "Zähler" are three bytes. The caller has already checked that
    // the text is valid UTF-8.
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        if (static_cast<unsigned char>(text[i]) < 0x80)
            ++i;
        else
            decodeUtf8(text, i);
    }
    return std::string(text.substr(0, i));
}

// A field of the semicolon-separated line must not end the field or the line early.
bool breaksLine(std::string_view text) {
    for (const char c : text)
        if (c == ';' || c == '\r' || c == '\n') return true;
    return false;
}

struct DeviceSettings {
    Outcome outcome;
    std::string deviceInstance;
    std::string deviceName;
    bool longNames = false;
};

// A missing file leaves the defaults and a good outcome, so the export goes on with an empty
// instance and short names; a file that is there but did not load is a fault.
DeviceSettings readDeviceSettings(const CommunicationSettingsLoad& loaded,
                                  const std::filesystem::path& communicationFile) {
    DeviceSettings s;
    if (loaded.load.status == XmlLoadStatus::Missing) return s;
    if (loaded.load.status != XmlLoadStatus::Loaded) {
        s.outcome = Outcome::failure(loaded.load.message);
        return s;
    }
    const char* instanceElement = pargen::name(deviceInstanceElement(loaded.record));
    s.deviceInstance = loaded.stored[deviceInstanceElement(loaded.record)].value_or(std::string());
    s.longNames = longDescriptions(loaded.record);
    s.deviceName = loaded.stored[deviceNameElement(loaded.record)].value_or(std::string());
    // The instance goes into every keyname, so it is checked once here. The device name is passed
    // on unchecked because edeLines does not write it; edeStandardLines, which does, checks it
    // itself.
    if (!isValidUtf8(s.deviceInstance) || breaksLine(s.deviceInstance))
        s.outcome =
            Outcome::failure(inputFault(communicationFile) + "the element " + instanceElement +
                             " holds a text that cannot stand in the EDE file.");
    return s;
}

// Pads to two digits, so 7 gives "07"; a longer number is not cut.
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

int bacnetObjectTypeNumber(std::string_view dataType) {
    // Blanks around the text and letter case do not matter. The result is used as an index into
    // the counters of readEdeObjects, so it has to stay between 0 and kHighestTypeNumber.
    const bacnet::ObjectType* type = bacnet::objectTypeIgnoringCase(trimView(dataType));
    return type != nullptr ? type->edeNumber : 0;
}

EdeObjects readEdeObjects(const Configuration& configuration) {
    EdeObjects out;
    const DeviceSettings device =
        readDeviceSettings(configuration.communication, configuration.folder.communicationFile());
    if (!device.outcome.ok) {
        out.outcome = device.outcome;
        return out;
    }
    out.deviceInstance = device.deviceInstance;
    out.deviceName = device.deviceName;
    const LoadedTables& tables = configuration.tables;
    const std::filesystem::path bacnetTableFile = configuration.folder.bacnetTableFile();
    const RowsOfFile rows = rowsOfFile(
        tables.bacnetLoad, tables.bacnetRead, tables.bacnetWrite, inputFault(bacnetTableFile),
        sectionName(PointTable::BacnetRead), sectionName(PointTable::BacnetWrite));
    if (!rows.outcome.ok) {
        out.outcome = rows.outcome;
        return out;
    }

    // One counter per object type, shared by both sections and not reset between them, which keeps
    // type and instance together unique. With two objects of type 0 among the read rows, the first
    // of type 0 among the write rows gets instance 2.
    std::array<int, kHighestTypeNumber + 1> counters{};
    const std::size_t nameChars = device.longNames ? kLongNameChars : kShortNameChars;
    // The three arrays run in parallel, and index 1 must stay the write section because o.write is
    // derived from it.
    const std::array<const RowStore*, 2> grids = {&tables.bacnetRead, &tables.bacnetWrite};
    const std::array<int, 2> rowCounts = {rows.read, rows.write};
    const std::array<const char*, 2> sections = {sectionName(PointTable::BacnetRead),
                                                 sectionName(PointTable::BacnetWrite)};
    out.objects.reserve(static_cast<std::size_t>(rows.read + rows.write));
    // Every row the file held, also after a row without Data_Type.
    for (std::size_t s = 0; s < grids.size(); ++s) {
        const RowStore& grid = *grids[s];
        // Grid rows count from 1, so the row in a fault message is the grid's own number.
        for (int row = 1; row <= rowCounts[s]; ++row) {
            // Returns a reference into the grid. With a copy, the string views taken from it below
            // would point to destroyed strings.
            const auto cell = [&grid, row](bacnet::Column column) -> const std::string& {
                return grid.cell(row, column);
            };
            const std::string_view dataType = cell(bacnet::DataType);
            const std::string_view mnemonic = cell(bacnet::Mnemonic);
            const std::string_view unit = cell(bacnet::EngUnit);
            // Checked before the row takes an instance number or its name is shortened. One bad
            // field drops the whole list, so a caller never gets part of it.
            for (const std::string_view field : {dataType, mnemonic, unit}) {
                if (isValidUtf8(field) && !breaksLine(field)) continue;
                out.outcome = Outcome::failure(
                    inputFault(bacnetTableFile) + "row " + std::to_string(row) + " of " +
                    sections[s] +
                    " holds a text that cannot stand in the EDE file (not UTF-8, or a \";\" or "
                    "a line break).");
                out.objects.clear();
                return out;
            }
            EdeObject o;
            o.objectType = bacnetObjectTypeNumber(dataType);
            // Text that names no known type counts as type 0 and draws from the same counter as
            // real objects of that type.
            o.objectInstance = counters[static_cast<std::size_t>(o.objectType)]++;
            o.objectName = firstCharacters(mnemonic, nameChars);
            // Uses the full mnemonic, not the shortened name, and the instance number keeps equal
            // mnemonics of one type apart. Device instance 100, mnemonic "Pump" and object
            // instance 2 give "100_Pump_2".
            o.keyname = device.deviceInstance + "_" + std::string(mnemonic) + "_" +
                        std::to_string(o.objectInstance);
            o.deviceInstance = device.deviceInstance;
            o.description = o.objectName;
            o.unitCode = std::string(unit);
            o.write = s == 1;
            // These three cells are copied without a check, as edeLines does not print them;
            // edeStandardLines reads them as numbers and judges them there.
            o.position = cell(bacnet::Position);
            o.startBit = cell(bacnet::StartBit);
            o.length = cell(bacnet::Length);
            out.objects.push_back(std::move(o));
        }
    }
    return out;
}

// Expects fields and a configuration name that hold no semicolon or line break; writeEdeFile sees
// to both before calling.
std::vector<std::string> edeLines(std::string_view configurationName,
                                  const std::vector<EdeObject>& objects, const std::tm& t) {
    std::vector<std::string> lines;
    lines.reserve(objects.size() + 7);
    lines.push_back("PROJECT_NAME; Marvolt-" + std::string(productInfo().deviceCode) + "-" +
                    std::string(configurationName) + ";;;;;;");
    lines.push_back("VERSION_OF_REFERENCEFILE;1.0;;;;;;");
    lines.push_back("TIMESTAMP_OF_LAST_CHANGE;" + edeTimestamp(t) + ";;;;;;");
    lines.push_back("AUTHOR_OF_LAST_CHANGE;Marvolt;;;;;;");
    lines.push_back("VERSION_OF_LAYOUT;2;;;;;;");
    lines.push_back("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;");
    lines.push_back(
        "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
        "unit-code;");
    for (const EdeObject& o : objects) {
        std::string line;
        // The extra room is for the seven semicolons and the digits of the two numbers. It merely
        // saves reallocations; a longer line still grows.
        line.reserve(o.keyname.size() + o.deviceInstance.size() + o.objectName.size() +
                     o.description.size() + o.unitCode.size() + 24);
        for (const std::string_view field :
             {std::string_view(o.keyname), std::string_view(o.deviceInstance),
              std::string_view(o.objectName)}) {
            line += field;
            line += ';';
        }
        line += std::to_string(o.objectType);
        line += ';';
        line += std::to_string(o.objectInstance);
        line += ';';
        line += o.description;
        line += ';';
        line += o.unitCode;
        line += ';';
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string edeTimestamp(const std::tm& t) {
    // tm counts months from 0 and years from 1900, so tm_mon 0 and tm_year 125 become "01" and
    // "2025".
    return twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" + twoDigits(t.tm_sec) + " " +
           twoDigits(t.tm_mday) + "/" + twoDigits(t.tm_mon + 1) + "/" +
           std::to_string(t.tm_year + 1900);
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two platform calls take their arguments in opposite order. Both fill the caller's struct
    // instead of the shared buffer that std::localtime uses.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

Outcome writeEdeFile(const std::filesystem::path& out, std::string_view configurationName,
                     const Configuration& configuration, const std::tm& localTime) {
    const EdeObjects list = readEdeObjects(configuration);
    if (!list.outcome.ok) return list.outcome;
    // The name comes from the caller, not from the tables, so readEdeObjects has not checked it.
    if (breaksLine(configurationName))
        return Outcome::failure("The EDE file cannot be made: the configuration's name \"" +
                                std::string(configurationName) +
                                "\" holds a \";\" or a line break.");
    return writeLines(out, edeLines(configurationName, list.objects, localTime));
}

Outcome writeEdeFile(const std::filesystem::path& out, std::string_view configurationName,
                     const Configuration& configuration) {
    return writeEdeFile(out, configurationName, configuration, localNow());
}

std::string edeFileName(std::string_view chosen) {
    std::string name(chosen);
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    // "plant.CSV" stays as it is, "plant" becomes "plant.csv".
    if (name.size() < 4 || toUpperAscii(name.substr(name.size() - 4)) != ".CSV") name += ".csv";
    return name;
}

} // namespace lintara::exports
