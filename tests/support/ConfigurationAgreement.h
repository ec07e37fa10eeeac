/*
 * Works out the expected BACnet objects and SNMP points a second time, straight from the table
 * cells, and holds the generated outputs against them. judge() loads a folder, gives up early if
 * the check reports errors, then goes through image, EDE file, MIB and simulated agent in that
 * order and returns at the first mismatch. The order matters, because later steps index lists and
 * follow pointers that earlier steps have proved to match. Generator supplies input for this: from
 * a seed it composes the texts of three configuration files, some with values meant to be refused,
 * and leaves storing them to its caller.
 */
#pragma once

// The property that holds the readers of a configuration together: when the configuration
// check finds no error, the image builds, its inspection finds every record plausible and equal
// to the tables, the EDE file lists exactly the image's BACnet objects and the MIB exactly its
// SNMP points, and the simulated agent's points lie where the tables and the exchange area put
// them. Header-only, so that a test and a fuzz target share it.

#include "core/area/ConfigurationCheck.h"
#include "core/area/ExchangeArea.h"
#include "core/exports/EdeFile.h"
#include "core/exports/MibFile.h"
#include "core/image/Image.h"
#include "core/image/ImageInspection.h"
#include "core/language/TextCatalogue.h"
#include "core/configuration/Configuration.h"
#include "core/projects/ConfigurationFolder.h"
#include "core/simulation/AgentPoints.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/CellReading.h"
#include "core/tables/SnmpColumns.h"
#include "core/tables/TableFile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lintara::agreement {

// What the property found: nothing, or the first disagreement in words.
struct Verdict {
    // False together with an empty disagreement means that nothing was compared, so a caller that
    // counts agreements must look at this field as well. A failed build after a passed check
    // leaves it true.
    bool checked = false;     // the check found no error, so the outputs were compared
    std::string disagreement; // empty: all agree
};

namespace detail {

// Changes only the bytes a to z, whatever the locale, so the bytes of other characters in a UTF-8
// text stay intact.
inline std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// One BACnet row as the tables hold it, numbered as the image numbers rows: read rows first,
// then write rows, from 1.
struct ModelObject {
    // Runs on across both grids: with 3 read rows and 2 write rows, the write rows get 4 and 5. It
    // is the key by which judge() finds the row in the image.
    int rowNumber = 0;
    // 0 for the read grid, 1 for the write grid; judge() compares it directly with the image's
    // direction.
    int direction = 0;
    // Null when the Data Type cell names no known type. judge() reports that before it uses the
    // pointer.
    const bacnet::ObjectType* type = nullptr;
    std::int64_t position = 0, engUnit = 0, length = 0, bit = 0;
    std::string name;
};

// Keeps a row even if its cells cannot be read, so that the number of objects still equals the
// number of used rows and a bad cell shows up as a mismatch instead of a missing row.
inline std::vector<ModelObject> modelObjects(const area::LoadedTables& tables) {
    std::vector<ModelObject> objects;
    int rowNumber = 0;
    for (int direction = 0; direction < 2; ++direction) {
        const RowStore& grid = direction == 0 ? tables.bacnetRead : tables.bacnetWrite;
        const int rows = tablefile::usedRows(grid, bacnet::DataType);
        for (int r = 1; r <= rows; ++r) {
            ModelObject o;
            o.rowNumber = ++rowNumber;
            o.direction = direction;
            o.type = bacnet::objectTypeIgnoringCase(trimView(grid.cell(r, bacnet::DataType)));
            // A position or unit that gives no number becomes -1, while length and bit become 0,
            // because a row may rightly leave one of these two empty: a binary type goes by its
            // bit, the others by their length.
            o.position = cell::integer(grid.cell(r, bacnet::Position)).value_or(-1);
            o.engUnit = cell::integer(grid.cell(r, bacnet::EngUnit)).value_or(-1);
            o.length = cell::integer(grid.cell(r, bacnet::Length)).value_or(0);
            o.bit = cell::integer(grid.cell(r, bacnet::StartBit)).value_or(0);
            // Taken as it stands, without trimming, so the names in the image and the EDE file
            // must match the cell to the byte.
            o.name = grid.cell(r, bacnet::Mnemonic);
            objects.push_back(std::move(o));
        }
    }
    return objects;
}

// Identifies a point by its grid row as well as by its place in the list. The two differ once a
// disabled row is skipped: if rows 1 and 3 are enabled and row 2 is not, the second point has row
// 3.
struct ModelPoint {
    std::string community, description;
    std::int64_t position = 0, bit = 0;
    std::int64_t size = 0; // Num Bits of an "Int" point, Num Bytes of a "String" point
    bool integer = false;
    int row = 0;
};

// The enabled rows of one SNMP grid up to its first empty Community Name.
inline std::vector<ModelPoint> modelPoints(const RowStore& grid, bool writeGrid) {
    // The two grids order their columns differently, so each index is chosen once here and the
    // loop below serves both. The int{} brings the two enumerators to one type for the conditional
    // operator.
    const int community = writeGrid ? int{snmp::W_CommunityName} : int{snmp::R_CommunityName};
    const int enable = writeGrid ? int{snmp::W_Enable} : int{snmp::R_Enable};
    const int description = writeGrid ? int{snmp::W_Description} : int{snmp::R_Description};
    const int position = writeGrid ? int{snmp::W_Position} : int{snmp::R_Position};
    const int bit = writeGrid ? int{snmp::W_Bit} : int{snmp::R_Bit};
    const int size = writeGrid ? int{snmp::W_NumBits} : int{snmp::R_NumBits};
    const int type = writeGrid ? int{snmp::W_Type} : int{snmp::R_Type};
    std::vector<ModelPoint> points;
    const int rows = tablefile::usedRows(grid, community);
    for (int r = 1; r <= rows; ++r) {
        // A skipped row takes no place in the list but still counts in r, which is what later ties
        // a point to its place in the exchange area.
        if (!cell::ticked(grid.cell(r, enable))) continue;
        points.push_back({grid.cell(r, community), grid.cell(r, description),
                          cell::integer(grid.cell(r, position)).value_or(-1),
                          cell::integer(grid.cell(r, bit)).value_or(0),
                          cell::integer(grid.cell(r, size)).value_or(0),
                          snmp::isIntegerType(grid.cell(r, type)), r});
    }
    return points;
}

inline std::string describe(const ModelObject& o) {
    return "BACnet row " + std::to_string(o.rowNumber) + " \"" + o.name + "\"";
}

} // namespace detail

// Judges the configuration folder `confDir`.
inline Verdict judge(const std::filesystem::path& confDir) {
    using namespace detail;
    Verdict v;
    // Writes into the shared verdict and returns a copy of it, so a value of checked set earlier
    // goes out with the message.
    const auto fail = [&v](std::string what) {
        v.disagreement = std::move(what);
        return v;
    };
    // The check takes its texts from this catalogue, but only its error count is used here, so the
    // language has no influence on the verdict.
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    const ConfigurationFolder folder(confDir);
    const Configuration configuration = loadConfiguration(folder);
    const area::ConfigurationCheck check = area::checkConfiguration(configuration, texts);
    // A refused configuration promises nothing about its outputs. It returns with checked false
    // and no disagreement, and nothing is built from it.
    if (check.errorCount() > 0) return v;
    v.checked = true;

    ImageBuilder builder;
    if (const Outcome built = builder.build(configuration); !built.ok)
        return fail("the check passed but the build failed: " + built.message);
    const image::ImageInspection inspection = image::inspectImage(builder.image());
    if (!inspection.ok()) {
        // Gathers the read message and each failed verification, so that one run shows the whole
        // extent of the failure and not just its first sign.
        std::string why = inspection.read.message;
        for (const image::ImageVerification& c : inspection.verifications)
            if (!c.ok) why += " " + c.what + ": " + c.detail;
        return fail("the inspection of a checked image fails:" + why);
    }

    // BACnet objects: the image's records against the tables, row by row.
    const area::LoadedTables& tables = configuration.tables;
    const std::vector<ModelObject> model = modelObjects(tables);
    // Equal counts, together with a hit for each of the model's distinct row numbers below, prove
    // that the image has no extra or repeated row. With 3 rows in the tables, an image holding
    // rows 1, 2 and 2 passes here, but row 3 is then not found.
    if (inspection.objects.size() != model.size())
        return fail("the image holds " + std::to_string(inspection.objects.size()) +
                    " objects, the tables " + std::to_string(model.size()));
    // Points into inspection.objects, which must not change while the map is in use.
    std::map<int, const image::InspectedObject*> byRow;
    for (const image::InspectedObject& o : inspection.objects) byRow[o.rowNumber] = &o;
    for (const ModelObject& m : model) {
        const auto found = byRow.find(m.rowNumber);
        if (found == byRow.end()) return fail(describe(m) + " is not in the image");
        const image::InspectedObject& o = *found->second;
        // Has to come before the comparisons below, which follow the type pointer, as does the EDE
        // loop later on.
        if (m.type == nullptr) return fail(describe(m) + " passed the check with no known type");
        // The image gives type names in capitals, so the listed name is raised to match. The
        // cell's own spelling plays no part, as the lookup ignored its case.
        if (o.type != upper(m.type->name))
            return fail(describe(m) + " has the type " + std::string(m.type->name) +
                        ", the image " + o.type);
        if (o.position != m.position || o.engUnit != m.engUnit || o.direction != m.direction)
            return fail(describe(m) + ": position, unit or direction differ in the image");
        // Only the value that matters for the kind of type is compared. A binary row with an empty
        // Length therefore agrees whatever length the image reports.
        if (m.type->binary ? o.bit != m.bit : o.length != m.length)
            return fail(describe(m) + ": its bit or length differs in the image");
        if (o.name != m.name)
            return fail(describe(m) + " is named \"" + o.name + "\" in the image");
    }

    // The EDE file: the same objects, numbered per type in the image's order.
    const exports::EdeObjects ede = exports::readEdeObjects(configuration);
    if (!ede.outcome.ok) return fail("the EDE file is refused: " + ede.outcome.message);
    // Guards the loop below, which reads the EDE objects by the model's index.
    if (ede.objects.size() != model.size())
        return fail("the EDE file lists " + std::to_string(ede.objects.size()) +
                    " objects, the image " + std::to_string(model.size()));
    std::map<std::string, int> instances; // per image type: the next instance
    std::map<int, int> instanceOfRow;
    // Numbers each type from 0 in the order of the inspection: if rows 1 to 3 have the types X, Y
    // and X, they get the instances 0, 0 and 1.
    for (const image::InspectedObject& o : inspection.objects)
        instanceOfRow[o.rowNumber] = instances[o.type]++;
    // Compared by index and not by a lookup, so the EDE file must also keep the order of the
    // tables: read rows, then write rows.
    for (std::size_t i = 0; i < model.size(); ++i) {
        const exports::EdeObject& e = ede.objects[i];
        const ModelObject& m = model[i];
        if (e.objectName != m.name)
            return fail(describe(m) + " is named \"" + e.objectName + "\" in the EDE file");
        if (e.objectType != m.type->edeNumber)
            return fail(describe(m) + " has the EDE type " + std::to_string(e.objectType));
        // The [] operator would quietly add a missing row with instance 0, but the image loop
        // above has already shown that each model row is present.
        if (e.objectInstance != instanceOfRow[m.rowNumber])
            return fail(describe(m) + " has the EDE instance " + std::to_string(e.objectInstance) +
                        ", the image's place " + std::to_string(instanceOfRow[m.rowNumber]));
    }

    // SNMP points: the image's tables, the MIB and the tables list the same enabled points.
    const exports::MibPoints mib = exports::readMibPoints(configuration);
    if (!mib.outcome.ok) return fail("the MIB is refused: " + mib.outcome.message);
    // Index 0 is the read half and 1 the write half. The loops below rely on this when they pass h
    // == 1 to modelPoints() to choose the columns.
    const std::pair<const RowStore*, const std::vector<image::InspectedSnmpPoint>*> halves[] = {
        {&tables.snmpRead, &inspection.snmpRead}, {&tables.snmpWrite, &inspection.snmpWrite}};
    for (int h = 0; h < 2; ++h) {
        const std::vector<ModelPoint> points = modelPoints(*halves[h].first, h == 1);
        const std::vector<image::InspectedSnmpPoint>& image = *halves[h].second;
        const std::vector<exports::MibPoint>& module = h == 0 ? mib.read : mib.write;
        const std::string half = h == 0 ? "SNMP read" : "SNMP write";
        // Three lists are walked with one index below, so their sizes must agree first.
        if (points.size() != image.size() || points.size() != module.size())
            return fail(half + ": the tables hold " + std::to_string(points.size()) +
                        " enabled points, the image " + std::to_string(image.size()) +
                        ", the MIB " + std::to_string(module.size()));
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Counts enabled points from 1, not grid rows: if row 1 is disabled, a message about
            // point 1 means row 2.
            const std::string which = half + " point " + std::to_string(i + 1);
            if (image[i].community != points[i].community ||
                image[i].description != points[i].description)
                return fail(which + ": the image holds \"" + image[i].community + "\" / \"" +
                            image[i].description + "\", the table \"" + points[i].community +
                            "\" / \"" + points[i].description + "\"");
            if (image[i].position != points[i].position || image[i].bit != points[i].bit)
                return fail(which + ": position or bit differ in the image");
            if (module[i].description != points[i].description)
                return fail(which + ": the MIB names it \"" + module[i].description + "\"");
        }
    }

    // The simulated agent: its points at the places the exchange area reads for their rows, as
    // many bits as an "Int" row's Num Bits and bytes as a "String" row's Num Bytes.
    const simulation::AgentPoints agent = simulation::buildAgentPoints(configuration);
    if (!agent.outcome.ok) return fail("the SNMP agent is refused: " + agent.outcome.message);
    // Built from the grids and not from the agent, which gives a second opinion on where each
    // point lies.
    const area::AreaModel areaModel = area::AreaModel::build(configuration.grids());
    for (int h = 0; h < 2; ++h) {
        const std::vector<ModelPoint> points =
            modelPoints(h == 0 ? tables.snmpRead : tables.snmpWrite, h == 1);
        const std::vector<simulation::AgentPoint>& served = h == 0 ? agent.read : agent.write;
        const PointTable table = h == 0 ? PointTable::SnmpRead : PointTable::SnmpWrite;
        const std::string half = h == 0 ? "SNMP read" : "SNMP write";
        if (served.size() != points.size())
            return fail(half + ": the agent serves " + std::to_string(served.size()) +
                        " points, the tables hold " + std::to_string(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i) {
            const ModelPoint& m = points[i];
            const simulation::AgentPoint& a = served[i];
            const std::string which = half + " point " + std::to_string(i + 1);
            const area::AreaPoint* place = nullptr;
            // Needs both table and row to match, since the same row number can occur in more than
            // one table.
            for (const area::AreaPoint& p : areaModel.points())
                if (p.table == table && p.row == m.row) place = &p;
            if (place == nullptr) return fail(which + " takes no place in the exchange area");
            // The slot must count the enabled points from 1 without gaps, in table order; a
            // disabled row uses up no number.
            if (a.integer != m.integer || a.slot != i + 1 || a.community != m.community)
                return fail(which + ": the agent's type, number or community differ");
            // Position counts bytes and Bit counts within the byte, so Position 12 with Bit 3
            // starts at bit 12 * 8 + 3 = 99. The size is compared in the row's own unit, bits or
            // bytes.
            if (a.firstBit != m.position * 8 + m.bit || a.size != m.size)
                return fail(which + ": the agent puts it at bit " + std::to_string(a.firstBit) +
                            " with size " + std::to_string(a.size) + ", the table at " +
                            std::to_string(m.position * 8 + m.bit) + " with " +
                            std::to_string(m.size));
            // lastBit belongs to the point, hence the + 1: a 16-bit point from bit 99 ends at 114,
            // and 114 - 99 + 1 = 16.
            if (a.firstBit != place->firstBit || a.bits() != place->lastBit - place->firstBit + 1)
                return fail(which + ": the agent's bits " + std::to_string(a.firstBit) + "+" +
                            std::to_string(a.bits()) + " are not the exchange area's " +
                            std::to_string(place->firstBit) + ".." +
                            std::to_string(place->lastBit));
        }
    }
    // Reached only when no comparison failed, so checked is true and the disagreement is empty.
    return v;
}

// ---- Generated configurations -------------------------------------------------------------
// Mostly what the editors write, with the spellings a hand or another tool writes: blanks,
// other letter case, leading zeros, values at and past their limits, empty rows in between.

class Generator {
public:
    // The same seed repeats the same configurations with the same standard library. The
    // distribution's algorithm is left to the library, so another one may give other texts. Adding
    // or removing a draw changes what follows it for each seed.
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    struct Files {
        std::string parGen, bacnetTable, snmpTable;
    };

    // The order of the calls matters: faulty_ must be drawn first because odd() reads it, and
    // parGen() must run before bacnetTable() because it sets longNames_, which limits the
    // mnemonics. A further call goes on in the random sequence and gives other files.
    Files make() {
        faulty_ = chance(50);
        Files f;
        f.parGen = parGen();
        f.bacnetTable = bacnetTable();
        f.snmpTable = snmpTable();
        return f;
    }

private:
    // Both ends are included, and low must not be above high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // With 1 to 100 drawn, 0 percent never holds and 100 always does.
    bool chance(int percent) { return pick(1, 100) <= percent; }
    // A value the check should refuse, only in the configurations made to hold some.
    bool odd(int percent) { return faulty_ && chance(percent); }

    // A number as stored: mostly plain, sometimes with blanks or a leading zero.
    std::string number(std::int64_t n) {
        std::string text = std::to_string(n);
        if (chance(5)) text = " " + text + " ";
        // A negative number gets no zero, since "0-1" would not be a number.
        if (chance(5) && n >= 0) text = "0" + text;
        return text;
    }
    // A list item as stored: mostly as listed, sometimes in another case or with blanks.
    std::string item(std::string_view listed) {
        std::string text(listed);
        if (chance(8)) text = detail::upper(text);
        if (chance(5)) text = " " + text + " ";
        return text;
    }
    // Never empty: the length is at least 1. The bounds belong to the order of kLetters: 0 to 25
    // are small letters, 26 to 35 capitals and 36 to 45 digits, so a change to the string needs
    // new bounds.
    std::string name(int maxLength, bool lowerFirst) {
        static constexpr std::string_view kLetters =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789";
        const int length = pick(1, maxLength);
        std::string text;
        for (int i = 0; i < length; ++i)
            text += kLetters[static_cast<std::size_t>(pick(0, i == 0 && lowerFirst ? 25 : 45))];
        return text;
    }
    // Starts with a blank so that calls can be strung together within a row, and escapes the
    // characters that would end or break a value in double quotes.
    static std::string attribute(const char* name, const std::string& value) {
        std::string escaped;
        for (const char c : value) {
            if (c == '"')
                escaped += "&quot;";
            else if (c == '&')
                escaped += "&amp;";
            else if (c == '<')
                escaped += "&lt;";
            else
                escaped += c;
        }
        return std::string(" ") + name + "=\"" + escaped + "\"";
    }

    std::string parGen() {
        longNames_ = chance(30);
        std::string x = "<Par_Gen>\n";
        // Inserts the value unescaped, which works because the values passed below consist of
        // letters, digits and blanks only.
        const auto element = [&x](const char* name, const std::string& value) {
            x += std::string("  <") + name + ">" + value + "</" + name + ">\n";
        };
        element("BACnet_Type", number(!odd(5) ? pick(0, 1) : pick(2, 9)));
        // 300 is beyond 255, the largest value of an address byte; likewise the odd port 70000 is
        // beyond 65535.
        element("BACnet_IP1", std::to_string(!odd(3) ? 10 : 300));
        element("BACnet_IP2", "1");
        element("BACnet_IP3", "2");
        element("BACnet_IP4", "3");
        element("BACnet_PORT", !odd(3) ? "47808" : "70000");
        element("BACnet_NAME_STA", !odd(3) ? name(16, false) : std::string(300, 'n'));
        // The odd value does not fit 32 bits, and its wider type becomes the type of the whole
        // conditional, so nothing is cut off before the conversion to text.
        element("BACnet_DEV_IDE", std::to_string(!odd(3) ? pick(0, 4194302) : 99999999999));
        element("BACnet_Ser_Baudrate", std::to_string(pick(0, 5)));
        element("BACnet_Ser_DEV_IDE", std::to_string(pick(0, 4194302)));
        // Must agree with the mnemonic length in bacnetRow(): 1 goes with names of up to 32
        // characters, 0 with up to 16.
        element("BACnet_Desc_Chars_Limit", longNames_ ? "1" : "0");
        element("SNMP_Name_of_Station", name(12, false));
        element("SNMP_VERSION1", "1");
        element("SNMP_VERSION2", "1");
        return x + "</Par_Gen>\n";
    }

    std::string bacnetRow(bool writeGrid) {
        // Holds the types that this grid accepts. It must not be empty, or the pick below would
        // get the range 0 to -1. An odd row draws from the full list instead and may still hit an
        // accepted type.
        std::vector<const bacnet::ObjectType*> offered;
        for (const bacnet::ObjectType& t : bacnet::kBacnetObjectTypes)
            if (writeGrid ? t.inWrite : t.inRead) offered.push_back(&t);
        const bacnet::ObjectType& type =
            !odd(3)
                ? *offered[static_cast<std::size_t>(pick(0, static_cast<int>(offered.size()) - 1))]
                : bacnet::kBacnetObjectTypes[static_cast<std::size_t>(
                      pick(0, static_cast<int>(bacnet::kBacnetObjectTypes.size()) - 1))];
        std::string dataType = !odd(2) ? item(type.name) : std::string("Nothing");
        // A binary type has length 1, a write row its type's own length, and a read row one within
        // the type's limits if it has an entry there, otherwise 1 to 8. The odd ranges overlap the
        // good ones, so an odd draw is not certain to be refused.
        const std::int64_t length =
            type.binary ? 1
            : writeGrid ? (!odd(5) && type.writeLength > 0 ? type.writeLength : pick(1, 300))
            : type.readLength.entry ? (!odd(5) ? pick(static_cast<int>(type.readLength.low),
                                                      static_cast<int>(type.readLength.high))
                                               : pick(0, 300))
                                    : pick(1, 8);
        // Drawn without regard to the length or to other rows, so rows may overlap.
        const std::int64_t position = !odd(3) ? pick(0, 1019) : pick(1020, 1030);
        std::string row = "<row";
        row += attribute("Data_Type", dataType);
        row += attribute("Eng_Unit", number(!odd(3) ? pick(0, 255) : pick(65530, 99999)));
        row += attribute("Position", number(position));
        row += attribute("Bit", type.binary ? number(!odd(5) ? pick(0, 7) : pick(-1, 12)) : "");
        // Half of the binary rows leave the length empty, which tests that the readers do not
        // depend on it.
        row += attribute("Length", type.binary && chance(50) ? "" : number(length));
        row += attribute("Swap", "");
        std::string mnemonic =
            !odd(5) ? name(longNames_ ? 32 : 16, false) : (chance(50) ? name(40, false) : "a;b");
        // Uses chance() and not odd(), so an empty mnemonic also turns up in configurations that
        // hold no odd values.
        if (chance(3)) mnemonic.clear();
        row += attribute("Mnemonic", mnemonic);
        return row + "/>\n";
    }

    std::string bacnetTable() {
        std::string x = "<BACnet_to_Modbus><BACnet_in_Read>\n";
        // The count is drawn once, in the loop's first part, and may be 0, which leaves the grid
        // empty.
        for (int i = pick(0, 10); i > 0; --i) x += bacnetRow(false);
        // Puts a filled row behind an empty one, to see that the check and the outputs treat the
        // gap alike.
        if (odd(5)) x += "<row Data_Type=\"\"/>\n" + bacnetRow(false);
        x += "</BACnet_in_Read><BACnet_in_Write>\n";
        for (int i = pick(0, 6); i > 0; --i) x += bacnetRow(true);
        return x + "</BACnet_in_Write></BACnet_to_Modbus>\n";
    }

    std::string snmpRow(bool writeGrid, int index) {
        const bool integer = chance(70);
        std::string row = "<row";
        // A row without Enable is enabled, for every reader.
        if (!chance(5))
            row += attribute("Enable", chance(90) ? item("Y") : (chance(50) ? "N" : "yes"));
        // About 60 percent of the rows get "public", half of the remaining 40 percent "PRIVATE",
        // and the last 20 percent a made-up name, which may exceed 15 characters only on an odd
        // draw.
        row += attribute("Community_Name", chance(60)   ? "public"
                                           : chance(50) ? "PRIVATE"
                                           : !odd(10)   ? name(15, false)
                                                        : name(20, false));
        row += attribute("Type", integer ? item("Int") : item("String"));
        if (!writeGrid) {
            row += attribute("On_Change", chance(50) ? "Y" : "N");
            row += attribute("On_Command", "N");
            row += attribute("On_Timer", "N");
            row += attribute("Time", "");
        }
        // Bits for an "Int" row, bytes for a "String" row; both go into the same NumBits
        // attribute, as modelPoints() expects.
        const std::int64_t size = integer ? pick(1, 32) : pick(1, 16);
        row += attribute("Position", number(!odd(3) ? pick(0, 1000) : pick(1020, 1030)));
        // A string starts on a whole byte. An integer may start anywhere in one, so 32 bits from
        // bit 7 reach into a fifth byte.
        row += attribute("Bit", integer ? number(pick(0, 7)) : "0");
        row += attribute("NumBits", number(size));
        // Distinct descriptions: a prefix per row keeps them apart.
        std::string description = std::string(1, static_cast<char>('a' + index % 26)) +
                                  std::to_string(index) + (chance(10) ? name(10, false) : "p");
        // Begins with a capital, where the usual descriptions, such as "d3p" for index 3, begin
        // with a small letter. The index keeps these distinct too, so the initial is the only
        // oddity.
        if (odd(3)) description = "Bad" + std::to_string(index);
        row += attribute("Description", description);
        if (!writeGrid) row += attribute("IP_Address", "127.0.0.1");
        // The pick needs at least six entries in kConversions.
        row += attribute("Conversion",
                         !odd(5) ? item(snmp::kConversions[static_cast<std::size_t>(pick(0, 5))])
                                 : std::string("foo"));
        row += attribute("Mnemonic", "");
        return row + "/>\n";
    }

    // One index runs through both grids, so descriptions stay distinct between them as well. At
    // most 17 rows arise, fewer than the 26 initials.
    std::string snmpTable() {
        std::string x = "<SNMP_Trap><SNMP_Trap_Read>\n";
        int index = 0;
        for (int i = pick(0, 8); i > 0; --i) x += snmpRow(false, index++);
        x += "</SNMP_Trap_Read><SNMP_Trap_Write>\n";
        for (int i = pick(0, 8); i > 0; --i) x += snmpRow(true, index++);
        // The empty community ends the grid for modelPoints(), so the filled row behind it is no
        // expected point.
        if (odd(5)) x += "<row Enable=\"Y\" Community_Name=\"\"/>\n" + snmpRow(true, index++);
        return x + "</SNMP_Trap_Write></SNMP_Trap>\n";
    }

    std::mt19937 random_;
    // Set by parGen() and read by bacnetRow(), so that name lengths fit the limit written.
    bool longNames_ = false;
    bool faulty_ = false;
};

} // namespace lintara::agreement
