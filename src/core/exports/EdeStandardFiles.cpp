/*
 * Builds the standard layout as four matching lists, for objects, state texts, units and object
 * types, and writes them as one set. The objects come from readEdeObjects; while their lines are
 * made, the unit codes and types they use are collected, so the side lists hold what the object
 * list refers to. All content is built and checked before the disk is touched. Writing then goes
 * in stages: look at the targets, keep the old contents, prepare the new files, put them in place,
 * and go back if one of them fails.
 */
#include "core/exports/EdeStandardFiles.h"

#include "core/common/AtomicFile.h"
#include "core/common/FileRead.h"
#include "core/common/Text.h"
#include "core/exports/EdeFile.h"
#include "core/exports/ExportFiles.h"
#include "core/product/ProductTypes.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/CellReading.h"
#include "core/tables/EngineeringUnits.h"
#include "core/tables/PointTables.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace lintara::exports {

namespace {

// Every line of the object list has this many fields. The column titles, the Device line and the
// object lines spell theirs out by hand, so a new column has to be added to each of them too.
constexpr std::size_t kObjectColumns = 16;
constexpr int kDeviceType = 8;
// The one pair of state texts the binary objects share.
constexpr std::string_view kBinaryStates = "1";
// The inactive text has to be written before the active one, as the heading of the state-text list
// orders them.
constexpr std::string_view kInactiveText = "Off";
constexpr std::string_view kActiveText = "On";

// The BACnet names of the object types the file can list, by type number.
struct TypeName {
    int number;
    std::string_view name;
};
// A type number missing here still gets a line in the object-type list, but with an empty name, so
// a type added to kBacnetObjectTypes needs an entry here as well.
constexpr TypeName kTypeNames[] = {
    {0, "Analog Input"},           {1, "Analog Output"},
    {2, "Analog Value"},           {3, "Binary Input"},
    {4, "Binary Output"},          {5, "Binary Value"},
    {kDeviceType, "Device"},       {13, "Multi-state Input"},
    {14, "Multi-state Output"},    {19, "Multi-state Value"},
    {21, "Life Safety Point"},     {22, "Life Safety Zone"},
    {23, "Accumulator"},           {30, "Access Door"},
    {40, "CharacterString Value"}, {44, "DateTime Value"},
    {45, "Integer Value"},         {46, "Large Analog Value"},
    {47, "OctetString Value"},     {48, "Positive Integer Value"},
};

std::string_view typeName(int number) {
    for (const TypeName& t : kTypeNames)
        if (t.number == number) return t.name;
    return {};
}

// The types whose objects have engineering units in the standard layout.
bool isAnalog(int number) { return number == 0 || number == 1 || number == 2 || number == 46; }

// The table's own flag decides, and a number it does not list counts as not binary.
bool isBinary(int number) {
    for (const bacnet::ObjectType& t : bacnet::kBacnetObjectTypes)
        if (t.edeNumber == number) return t.binary;
    return false;
}

bool breaksLine(std::string_view text) {
    return text.find_first_of(";\r\n") != std::string_view::npos;
}

// Puts semicolons between the fields and none after the last, so 16 fields give 15 separators.
// Nothing is quoted: a semicolon inside a field would shift all the columns after it.
std::string joined(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ';';
        line += fields[i];
    }
    return line;
}

// A heading line: the key and its value, then empty fields to the full width.
std::string headingLine(std::string_view key, std::string_view value) {
    // The fields start out as empty strings, so those not set below still bring their separators.
    std::vector<std::string> fields(kObjectColumns);
    fields[0] = key;
    fields[1] = value;
    return joined(fields);
}

// A number cell of an object within its range, or nothing.
std::optional<std::int64_t> inRange(std::optional<std::int64_t> value, std::int64_t low,
                                    std::int64_t high) {
    // Both bounds are allowed values. A cell that gave no number and one outside the range end the
    // same way, so callers need a single test.
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// The row number is the one within the object's own section, not its place in the combined list.
std::string rowFault(const std::filesystem::path& table, const EdeObject& o, int row,
                     std::string_view what) {
    return inputFault(table) + "row " + std::to_string(row) + " of " +
           sectionName(o.write ? PointTable::BacnetWrite : PointTable::BacnetRead) + " has " +
           std::string(what) + " that the EDE file cannot show.";
}

// With the error code the call does not throw; a path that cannot be examined counts as not there.
bool existsQuietly(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// Used while going back after a failure, where a second error must not hide the first; hence no
// result.
void removeQuietly(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

} // namespace

// Finds the common stem, so that choosing the object file of an existing set leads to the same set
// again: "Plant.csv" and "Plant_EDE.csv" both give "Plant_EDE.csv", "Plant_Units.csv" and so on.
EdeFileSet edeFileSet(const std::filesystem::path& chosen) {
    std::string name = utf8FromPath(chosen.filename());
    const auto dropEnding = [&name](std::string_view ending) {
        // Strictly longer, so that a name made of nothing but the ending is kept and the stem
        // never becomes empty. The endings passed in must be upper case, as the name is raised
        // before comparing.
        if (name.size() > ending.size() &&
            toUpperAscii(name.substr(name.size() - ending.size())) == ending)
            name.resize(name.size() - ending.size());
    };
    // The order matters: "_EDE" is at the end of the name only once ".csv" is gone.
    dropEnding(".CSV");
    dropEnding("_EDE");
    const std::filesystem::path folder = chosen.parent_path();
    const auto file = [&](std::string_view kind) {
        return folder / pathFromUtf8(name + "_" + std::string(kind) + ".csv");
    };
    return {file("EDE"), file("StateTexts"), file("Units"), file("ObjTypes")};
}

bool anyExists(const EdeFileSet& files) {
    for (const std::filesystem::path& f : files.all())
        if (existsQuietly(f)) return true;
    return false;
}

EdeSetLines edeStandardLines(std::string_view configurationName, const Configuration& configuration,
                             const std::tm& localTime) {
    EdeSetLines out;
    const std::filesystem::path communicationFile = configuration.folder.communicationFile();
    const std::filesystem::path bacnetTableFile = configuration.folder.bacnetTableFile();
    const EdeObjects list = readEdeObjects(configuration);
    if (!list.outcome.ok) {
        out.outcome = list.outcome;
        return out;
    }
    // readEdeObjects hands the device name on as stored. It is written twice in the Device line,
    // so it is checked here.
    if (!isValidUtf8(list.deviceName) || breaksLine(list.deviceName)) {
        out.outcome = Outcome::failure(inputFault(communicationFile) +
                                       "the device name holds a text that cannot stand in the "
                                       "EDE file (not UTF-8, or a \";\" or a line break).");
        return out;
    }
    if (breaksLine(configurationName)) {
        out.outcome =
            Outcome::failure("The EDE file cannot be made: the configuration's name \"" +
                             std::string(configurationName) + "\" holds a \";\" or a line break.");
        return out;
    }

    const std::string project =
        "Marvolt-" + std::string(productInfo().deviceCode) + "-" + std::string(configurationName);
    std::vector<std::string>& lines = out.objects;
    // Nine lines besides the objects: six headings, the mandatory/optional line, the column titles
    // and the Device line.
    lines.reserve(list.objects.size() + 9);
    lines.push_back(headingLine("#Engineering-Data-Exchange - B.I.G.-EU", ""));
    lines.push_back(headingLine("PROJECT_NAME", project));
    lines.push_back(headingLine("VERSION_OF_REFERENCEFILE", "1"));
    lines.push_back(headingLine("TIMESTAMP_OF_LAST_CHANGE", edeTimestamp(localTime)));
    lines.push_back(headingLine("AUTHOR_OF_LAST_CHANGE", "Marvolt"));
    lines.push_back(headingLine("VERSION_OF_LAYOUT", "2.3"));
    std::vector<std::string> need(kObjectColumns, "optional");
    // The first five columns, keyname to object-instance, are the mandatory ones.
    std::fill(need.begin(), need.begin() + 5, "mandatory");
    need[0] = "#" + need[0];
    lines.push_back(joined(need));
    lines.push_back(
        "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
        "present-value-default;min-present-value;max-present-value;settable;supports COV;"
        "hi-limit;low-limit;state-text-reference;unit-code;vendor-specific-address");

    // The Device object first, under the instance that every object names.
    lines.push_back(joined({list.deviceInstance + "_Device", list.deviceInstance, list.deviceName,
                            std::to_string(kDeviceType), list.deviceInstance, list.deviceName, "",
                            "", "", "", "", "", "", "", "", ""}));

    // Starts with the Device type because the Device line is written even when there are no
    // objects. Both sets drop duplicates and sort, so each code gets one line, in ascending order.
    std::set<int> types{kDeviceType};
    std::set<std::int64_t> units;
    bool anyBinary = false;
    int row[2] = {0, 0};
    for (const EdeObject& o : list.objects) {
        // Recovers the grid row for fault messages. This works because readEdeObjects delivers
        // every row of each section in order, without gaps.
        const int rowNumber = ++row[o.write ? 1 : 0];
        const auto position = inRange(cell::integer(o.position), 0, bacnet::kAreaSize - 1);
        if (!position) {
            out.outcome = Outcome::failure(rowFault(bacnetTableFile, o, rowNumber, "a Position"));
            return out;
        }
        // Read as the image reads them: a Start Bit that is no number is bit 0, an empty
        // Length is 0.
        const auto bit = inRange(cell::integer(o.startBit).value_or(0), 0, 7);
        // Stricter than the Start Bit: a Length of "x" is refused, while a Start Bit of "x" counts
        // as 0. A number out of range, such as Start Bit 9, is refused in both.
        const auto length = trimView(o.length).empty() ? std::optional<std::int64_t>(0)
                                                       : inRange(cell::integer(o.length), 0, 255);
        // If both cells are bad, the message names the Start Bit.
        if (!bit || !length) {
            out.outcome = Outcome::failure(
                rowFault(bacnetTableFile, o, rowNumber, !bit ? "a Start Bit" : "a Length"));
            return out;
        }
        std::string unit;
        // Other types leave the unit column empty, and their Eng_Unit cell is not judged, so odd
        // text there does not stop the export.
        if (isAnalog(o.objectType)) {
            const auto code = inRange(cell::integer(o.unitCode), 0, 65535);
            if (!code) {
                out.outcome =
                    Outcome::failure(rowFault(bacnetTableFile, o, rowNumber, "an Eng_Unit"));
                return out;
            }
            units.insert(*code);
            // Written from the number read, not from the cell's text, so the object line and the
            // unit list show the code in the same form.
            unit = std::to_string(*code);
        }
        const bool binary = isBinary(o.objectType);
        anyBinary = anyBinary || binary;
        types.insert(o.objectType);
        // The settable column is "Y" for rows of the write section. The last field joins the cells
        // as position.bit,length: Position 12, Start Bit 3 and Length 2 give "12.3,2".
        lines.push_back(joined({o.keyname, o.deviceInstance, o.objectName,
                                std::to_string(o.objectType), std::to_string(o.objectInstance),
                                o.description, "", "", "", o.write ? "Y" : "N", "", "", "",
                                binary ? std::string(kBinaryStates) : std::string(), unit,
                                std::to_string(*position) + "." + std::to_string(*bit) + "," +
                                    std::to_string(*length)}));
    }

    out.stateTexts.push_back("#State-Text-Reference;Text 1 or Inactive-Text;Text 2 or Active-Text");
    // Written only if an object refers to it; without binary objects the list is just its heading.
    if (anyBinary)
        out.stateTexts.push_back(std::string(kBinaryStates) + ";" + std::string(kInactiveText) +
                                 ";" + std::string(kActiveText));
    out.units.push_back("#Unit-Code;Unit-Text");
    // The range check above keeps each code at 65535 or less, so the cast to int loses nothing.
    for (const std::int64_t code : units)
        out.units.push_back(std::to_string(code) + ";" +
                            std::string(unitName(static_cast<int>(code))));
    out.objectTypes.push_back("#Code;Object Type");
    for (const int type : types)
        out.objectTypes.push_back(std::to_string(type) + ";" + std::string(typeName(type)));
    return out;
}

// Returns the first fault met. Up to the commit loop, the targets themselves have only been looked
// at and read.
Outcome writeEdeFileSet(const EdeFileSet& files, std::string_view configurationName,
                        const Configuration& configuration, const std::tm& localTime) {
    const EdeSetLines set = edeStandardLines(configurationName, configuration, localTime);
    if (!set.outcome.ok) return set.outcome;
    const std::array<std::filesystem::path, 4> targets = files.all();
    // Must keep the order of files.all(), as contents and targets are paired by index alone.
    const std::array<const std::vector<std::string>*, 4> contents = {&set.objects, &set.stateTexts,
                                                                     &set.units, &set.objectTypes};

    for (const std::filesystem::path& target : targets) {
        std::error_code ec;
        // A folder with the name of a target is refused here, before any of the four files has
        // been replaced.
        if (existsQuietly(target) && !std::filesystem::is_regular_file(target, ec))
            return Outcome::failure("\"" + utf8FromPath(target) +
                                    "\" cannot be written: it is not a regular file.");
    }

    // The files replaced, kept to be put back if the set cannot be put in place whole.
    std::array<std::optional<std::string>, 4> old;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!existsQuietly(targets[i])) continue;
        // An empty optional means there was no file, while an optional holding an empty string
        // means an empty file. Going back depends on the difference: the first is removed, the
        // second written again.
        old[i].emplace();
        if (const Outcome read = readWholeFile(targets[i], *old[i]); !read.ok) return read;
    }
    // Every file in full beside its place first, then each into place.
    std::array<std::unique_ptr<FileReplacement>, 4> fresh;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        fresh[i] = std::make_unique<FileReplacement>(targets[i]);
        // All four must have been started and filled before the first commit, so a fault in
        // starting one leaves the existing set as it was.
        if (!fresh[i]->started().ok) return fresh[i]->started();
        fresh[i]->write(joinLinesWindows1252(*contents[i]));
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Outcome placed = fresh[i]->commit();
        if (placed.ok) continue;
        // Back to what was there: the files put in place go, the older ones return.
        for (std::size_t j = 0; j <= i; ++j) {
            // Runs up to and including the file whose commit failed. If the third fails, the first
            // three are restored and the fourth, not yet committed, is left alone. The results are
            // dropped, because the caller is to get the fault that began this.
            if (old[j])
                (void)writeFileAtomically(targets[j], *old[j]);
            else
                removeQuietly(targets[j]);
        }
        return placed;
    }
    return {};
}

Outcome writeEdeFileSet(const EdeFileSet& files, std::string_view configurationName,
                        const Configuration& configuration) {
    return writeEdeFileSet(files, configurationName, configuration, localNow());
}

} // namespace lintara::exports
