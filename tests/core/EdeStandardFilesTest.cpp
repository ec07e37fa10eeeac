// The EDE file set in the standard layout, read back as an importer reads it: columns found by
// their header names, not by place.
#include "ImageFixture.h"
#include "core/configuration/Configuration.h"

#include "core/common/AtomicFile.h"
#include "core/exports/EdeFile.h"
#include "core/exports/EdeStandardFiles.h"
#include "core/image/ImageInspection.h"
#include "core/tables/EngineeringUnits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace lintara::exports {
namespace {

namespace fs = std::filesystem;
using test::BacnetRow;
using test::readBytes;
using test::treeOf;
using test::writeBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// 09:05:07 on 03/02/2026.
std::tm fixedTime() {
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    t.tm_mday = 3;
    // tm_mon counts from 0 and tm_year from 1900, so 1 is February and 126 is 2026. The day and
    // the month differ, so a swapped order would show in the written time stamp.
    t.tm_mon = 1;
    t.tm_year = 126;
    return t;
}

// Keeps empty cells, also at the end: "a;;" gives three parts and an empty text gives one empty
// part. The column counts below rely on this, since most cells of an EDE row are empty.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // At the last part `end` is npos, so the count is far too large; substr cuts it to what is
        // left of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The file's lines, split at CR LF; fails on a lone LF or a missing last line end.
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // The function returns a value, so a fatal ASSERT cannot be used here. The failure is
            // recorded and the lines found so far are still returned.
            ADD_FAILURE() << "text after the last CR LF: " << bytes.substr(start);
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        // Searching for the pair CR LF steps over a lone LF, which then sits inside the line; this
        // check finds it there.
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "a line break without CR";
        start = end + 2;
    }
    return lines;
}

using Record = std::map<std::string, std::string>;

// What an importer takes from a file of the set: the heading's key/value lines, and the records
// below the column header (the "#" line that names `firstColumn`), each cell under its column's
// name.
struct ReadBack {
    // Filled only from lines above the column header. Of each line the first two cells are kept,
    // so the padding cells behind them are dropped.
    std::map<std::string, std::string> heading;
    std::vector<Record> records;
};

// Reads in two phases, with `columns` as the switch: while it is empty, plain lines go to the
// heading; once the wanted header line is found, each plain line becomes a record. A file whose
// header is missing therefore ends up with no records and fails the last check.
ReadBack readBack(const fs::path& file, const std::string& firstColumn) {
    ReadBack r;
    std::vector<std::string> columns;
    for (const std::string& line : crlfLines(readBytes(file))) {
        std::vector<std::string> cells = split(line, ';');
        if (!line.empty() && line[0] == '#') {
            // Takes off the "#" and any blanks after it, so that "# keyname" and "#Unit-Code" are
            // both found by the bare column name. If only blanks follow, find_first_not_of gives
            // npos and the whole text is erased.
            std::string first = cells[0].substr(1);
            first.erase(0, first.find_first_not_of(' '));
            // Other "#" lines, such as the title and the mandatory/optional line, are comments to
            // an importer and are passed over.
            if (first != firstColumn) continue;
            cells[0] = first;
            columns = cells;
            continue;
        }
        if (columns.empty()) {
            // A line of one cell has no value and is ignored. "VERSION_OF_LAYOUT;2.3;;;" gives the
            // value "2.3".
            if (cells.size() >= 2) r.heading[cells[0]] = cells[1];
            continue;
        }
        // A separator inside a text would add a cell and move every later one to a wrong column;
        // the count shows this before the cells are matched to names.
        EXPECT_EQ(cells.size(), columns.size()) << "in " << file << ": " << line;
        Record record;
        // The check above does not stop the test, so the loop is bounded by both sizes. A short
        // line leaves its last columns out of the record, and `at` on them throws later.
        for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i)
            record[columns[i]] = cells[i];
        r.records.push_back(record);
    }
    EXPECT_FALSE(columns.empty()) << "no column header in " << file;
    return r;
}

// Gives the tests one target, the set named "Plant" in the folder "out", which is kept apart from
// the configuration folder. A test first writes its settings and tables, then calls write(), then
// reads the files back through set().
class EdeStandardFilesTest : public test::ImageTest {
protected:
    fs::path parGen() const { return conf() / "ParGen.xml"; }
    fs::path access() const { return conf() / "SNMP_BACnet_SetAccess.xml"; }
    EdeFileSet set() const { return edeFileSet(dir() / "out" / "Plant"); }

    // Loads the configuration from the folder on each call, so tables changed between two calls
    // take effect. The folder is made first, so a refused write can be checked against an empty
    // folder.
    Outcome write() {
        fs::create_directories(dir() / "out");
        return writeEdeFileSet(set(), "Plant", loadConfiguration(ConfigurationFolder(conf())),
                               fixedTime());
    }
    std::vector<std::string> lines(const fs::path& file) const {
        return crlfLines(readBytes(file));
    }
    // Lists the whole folder and not just the four expected names, so a temporary file left behind
    // makes a comparison fail.
    std::set<std::string> outFolder() const { return treeOf(dir() / "out"); }
};

// Pads heading lines to the width of the table: 16 columns need 15 separators, one stands between
// key and value, and 14 are left.
const std::string kPad14 = ";;;;;;;;;;;;;;";

TEST_F(EdeStandardFilesTest, ExampleConfigurationFileForFile) {
    // Two device numbers are given on purpose. With BACnet_Type 0 the expected rows carry 47808
    // from BACnet_DEV_IDE, and the 9 must appear nowhere.
    writeCommunicationSettings({{"BACnet_Type", "0"},
                                {"BACnet_NAME_STA", "Boiler house"},
                                {"BACnet_DEV_IDE", "47808"},
                                {"BACnet_Ser_DEV_IDE", "9"}});
    // The four rows have four different types, two in each grid, so each one is instance 0 of its
    // type. The mnemonic "Room temperature 1" is 18 characters long and shows which columns
    // shorten it.
    writeBacnet({BacnetRow{.type = "Analog Input",
                           .engUnit = "62",
                           .position = "0",
                           .length = "4",
                           .mnemonic = "Room temperature 1"},
                 BacnetRow{.type = "Binary Input",
                           .engUnit = "95",
                           .position = "4",
                           .bit = "3",
                           .length = "",
                           .mnemonic = "Pump"}},
                {BacnetRow{.type = "Analog Out",
                           .engUnit = "98",
                           .position = "8",
                           .length = "4",
                           .mnemonic = "SP"},
                 BacnetRow{.type = "Multi State Value",
                           .engUnit = "95",
                           .position = "12",
                           .length = "4",
                           .mnemonic = "Mode"}});
    const Outcome r = write();
    ASSERT_TRUE(r.ok) << r.message;

    // The key name joins device number, full mnemonic and instance, while object name and
    // description are cut to 16 characters: "Room temperature". The address is position, bit and
    // length, so the pump at byte 4, bit 3, with an empty length gives "4.3,0". Rows of the write
    // grid are settable. Unit code 95 of the binary and multi-state rows is left out, and the
    // binary row refers to state text 1 instead.
    EXPECT_THAT(
        lines(set().objects),
        ElementsAre(
            "#Engineering-Data-Exchange - B.I.G.-EU;" + kPad14,
            "PROJECT_NAME;Marvolt-GX30276-Plant" + kPad14, "VERSION_OF_REFERENCEFILE;1" + kPad14,
            "TIMESTAMP_OF_LAST_CHANGE;09:05:07 03/02/2026" + kPad14,
            "AUTHOR_OF_LAST_CHANGE;Marvolt" + kPad14, "VERSION_OF_LAYOUT;2.3" + kPad14,
            "#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;"
            "optional;optional;optional;optional;optional;optional;optional;optional",
            "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
            "present-value-default;min-present-value;max-present-value;settable;supports COV;"
            "hi-limit;low-limit;state-text-reference;unit-code;vendor-specific-address",
            "47808_Device;47808;Boiler house;8;47808;Boiler house;;;;;;;;;;",
            "47808_Room temperature 1_0;47808;Room temperature;0;0;Room temperature;;;;N;;;;;62;"
            "0.0,4",
            "47808_Pump_0;47808;Pump;3;0;Pump;;;;N;;;;1;;4.3,0",
            "47808_SP_0;47808;SP;1;0;SP;;;;Y;;;;;98;8.0,4",
            "47808_Mode_0;47808;Mode;19;0;Mode;;;;Y;;;;;;12.0,4"));
    EXPECT_THAT(lines(set().stateTexts),
                ElementsAre("#State-Text-Reference;Text 1 or Inactive-Text;Text 2 or Active-Text",
                            "1;Off;On"));
    // Lists only codes that appear in the unit-code column, so 95 is absent although two rows of
    // the tables hold it.
    EXPECT_THAT(lines(set().units),
                ElementsAre("#Unit-Code;Unit-Text", "62;degrees-Celsius", "98;percent"));
    // The codes are in ascending order, not in the order of the object rows, and the device's 8 is
    // among them.
    EXPECT_THAT(lines(set().objectTypes),
                ElementsAre("#Code;Object Type", "0;Analog Input", "1;Analog Output",
                            "3;Binary Input", "8;Device", "19;Multi-state Value"));
    // Exactly four files: nothing used while writing may remain beside them.
    EXPECT_EQ(outFolder(), (std::set<std::string>{"Plant_EDE.csv", "Plant_ObjTypes.csv",
                                                  "Plant_StateTexts.csv", "Plant_Units.csv"}));
}

TEST_F(EdeStandardFilesTest, WithoutBinaryObjectsTheStateTextsAreTheHeaderAlone) {
    // Only the mnemonic is given; the unit 62, the place 0.0 and the length 4 expected below are
    // the defaults of BacnetRow.
    writeBacnet({BacnetRow{.mnemonic = "T1"}}, {});
    ASSERT_TRUE(write().ok);
    EXPECT_THAT(lines(set().stateTexts),
                ElementsAre("#State-Text-Reference;Text 1 or Inactive-Text;Text 2 or Active-Text"));
    // No communication settings are written here, so the device number is empty. The key name then
    // starts with "_" and the device cell stays empty, but the row is still written with all its
    // columns.
    EXPECT_EQ(lines(set().objects).back(), "_T1_0;;T1;0;0;T1;;;;N;;;;;62;0.0,4");
}

// The objects an importer finds are those of the image, under the same names, types, instances,
// units and exchange-area places.
struct RoundTripCase {
    // Also becomes the end of the test's name, so it must be unique among the cases and hold
    // letters and digits only.
    const char* name;
    std::vector<std::pair<std::string, std::string>> communication;
    std::vector<BacnetRow> read, write;
};

// Makes GoogleTest show a case by its name in its output; without it the parameter would be
// printed as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class EdeRoundTrip : public EdeStandardFilesTest,
                     public ::testing::WithParamInterface<RoundTripCase> {};

// Compares two results drawn from the same settings: the objects inspected in the built image, and
// the records read back from the EDE files. The expected values come from the image, so a change
// in how names are cut or instances are counted must reach both sides.
TEST_P(EdeRoundTrip, ObjectsMatchTheImage) {
    const RoundTripCase& c = GetParam();
    writeCommunicationSettings(c.communication);
    std::vector<std::string> readRows, writeRows;
    for (const BacnetRow& r : c.read) readRows.push_back(test::xml(r));
    for (const BacnetRow& r : c.write) writeRows.push_back(test::xml(r));
    // Settings and tables must be in place before build() and write(), since the comparison only
    // makes sense if both start from the same input.
    writeBacnet(readRows, writeRows);
    build();
    const image::ImageInspection image = image::inspectImage(builder.image());
    ASSERT_TRUE(image.read.ok) << image.read.message;
    const Outcome r = write();
    ASSERT_TRUE(r.ok) << r.message;

    const ReadBack ede = readBack(set().objects, "keyname");
    EXPECT_EQ(ede.heading.at("VERSION_OF_LAYOUT"), "2.3");
    // One record more than the image has objects, for the device itself. This stops the test on a
    // mismatch, so `front()` below has a record to return even in the case without objects.
    ASSERT_EQ(ede.records.size(), image.objects.size() + 1);
    const Record& device = ede.records.front();
    EXPECT_EQ(device.at("object-type"), "8");
    EXPECT_EQ(device.at("object-instance"), device.at("device obj.-instance"));

    // The image groups its records by type; an object's instance is its place in its group.
    std::map<int, int> seen;
    // Starts with 8 because the device is a record of the EDE file but not one of the image's
    // objects.
    std::set<std::string> expectedUnits, expectedTypes{"8"};
    for (const image::InspectedObject& o : image.objects) {
        const int type = bacnetObjectTypeNumber(o.type);
        // The counter starts at 0 for a type not met before: the first multi-state value gets
        // instance 0, the next one 1, whatever objects of other types lie between.
        const int instance = seen[type]++;
        const Record* found = nullptr;
        // Type and instance together identify an object, so the search does not depend on the
        // order of rows in the file.
        for (const Record& e : ede.records)
            if (e.at("object-type") == std::to_string(type) &&
                e.at("object-instance") == std::to_string(instance))
                found = &e;
        // Must be fatal, since `found` is dereferenced from here on.
        ASSERT_NE(found, nullptr) << o.type << " " << instance;
        SCOPED_TRACE(o.name);
        EXPECT_EQ(found->at("object-name"), o.name);
        EXPECT_EQ(found->at("device obj.-instance"), device.at("device obj.-instance"));
        EXPECT_EQ(found->at("settable"), o.direction == 1 ? "Y" : "N");
        // These types carry a unit in the EDE file. For any other the cell must be empty, even if
        // the image holds an engUnit for the object.
        const bool analog = type == 0 || type == 1 || type == 2 || type == 46;
        EXPECT_EQ(found->at("unit-code"), analog ? std::to_string(o.engUnit) : "");
        if (analog) expectedUnits.insert(std::to_string(o.engUnit));
        // Types 3 to 5 are the binary ones and all share the single state text record 1.
        EXPECT_EQ(found->at("state-text-reference"), type >= 3 && type <= 5 ? "1" : "");
        EXPECT_EQ(found->at("vendor-specific-address"), std::to_string(o.position) + "." +
                                                            std::to_string(o.bit) + "," +
                                                            std::to_string(o.length));
        expectedTypes.insert(std::to_string(type));
    }

    // Collects the codes of the units file and compares them as a set with those met above, so a
    // missing unit and a listed but unused one both fail.
    std::set<std::string> units;
    for (const Record& u : readBack(set().units, "Unit-Code").records) {
        units.insert(u.at("Unit-Code"));
        EXPECT_EQ(u.at("Unit-Text"), unitName(std::stoi(u.at("Unit-Code"))));
    }
    EXPECT_EQ(units, expectedUnits);
    std::set<std::string> types;
    for (const Record& t : readBack(set().objectTypes, "Code").records) types.insert(t.at("Code"));
    EXPECT_EQ(types, expectedTypes);
    // Without binary objects the file has only its header, and this loop has nothing to check.
    for (const Record& s : readBack(set().stateTexts, "State-Text-Reference").records)
        EXPECT_EQ(s.at("State-Text-Reference"), "1");
}

// The length is not set here and keeps the default of BacnetRow; the unit defaults to 62.
BacnetRow row(std::string type, std::string mnemonic, std::string position = "0",
              std::string unit = "62") {
    BacnetRow r;
    r.type = std::move(type);
    r.mnemonic = std::move(mnemonic);
    r.position = std::move(position);
    r.engUnit = std::move(unit);
    return r;
}

// A binary object is placed by its bit, so the length stays empty. Unit 95 is given to show that
// it does not reach the unit-code column.
BacnetRow binaryRow(std::string type, std::string mnemonic, std::string position, std::string bit) {
    BacnetRow r = row(std::move(type), std::move(mnemonic), std::move(position), "95");
    r.bit = std::move(bit);
    r.length = "";
    return r;
}

// The first case mixes types in the grids, so row order and grouping by type differ and instances
// must be counted per type. The next two vary the settings and the name lengths; no cut length is
// written here, because the image's own name is the expected one. The last has no rows at all and
// leaves the device record alone.
INSTANTIATE_TEST_SUITE_P(
    Configurations, EdeRoundTrip,
    ::testing::Values(
        RoundTripCase{
            "MixedTypesReadAndWrite",
            {{"BACnet_DEV_IDE", "4711"}},
            {row("Multi State Value", "mode", "40"), binaryRow("Binary Input", "run", "3", "5"),
             row("Analog Input", "flow temperature", "0"), row("Analog Value", "spare", "12", "98"),
             row("Large Analog Value", "energy", "20", "19"),
             row("Multi State Value", "mode 2", "44")},
            {binaryRow("Binary Value", "enable", "7", "0"),
             row("Analog Out", "setpoint", "8", "62"), row("Analog Value", "limit", "16", "64"),
             row("Multi State Value", "mode 3", "48"), binaryRow("Binary Out", "pump", "7", "1")}},
        RoundTripCase{"MstpModeLongNames",
                      {{"BACnet_Type", "1"},
                       {"BACnet_DEV_IDE", "1"},
                       {"BACnet_Ser_DEV_IDE", "77"},
                       {"BACnet_Desc_Chars_Limit", "1"}},
                      {row("Analog Input", "a name of exactly thirty-two ch", "0"),
                       row("Analog Input", "a name longer than thirty-two characters", "4")},
                      {row("Analog Out", "out", "0", "0")}},
        RoundTripCase{"ShortNamesAreCut",
                      {},
                      {row("Integer Value", "sixteen and more characters", "0"),
                       row("Accumulator", "count", "4", "95")},
                      {}},
        RoundTripCase{"NoObjects", {{"BACnet_DEV_IDE", "9"}}, {}, {}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST_F(EdeStandardFilesTest, TextsAreWindows1252AndTextsThatBreakALineAreRefused) {
    // The two bytes are the UTF-8 form of the degree sign, which is the one byte B0 in
    // Windows-1252. The literal is broken before "C" because C is a hex digit and would otherwise
    // be read as part of the escape.
    writeBacnet({BacnetRow{.mnemonic = "Temp \xC2\xB0"
                                       "C"}},
                {});
    ASSERT_TRUE(write().ok);
    EXPECT_THAT(readBytes(set().objects), HasSubstr(";Temp \xB0"
                                                    "C;0;0;Temp \xB0"
                                                    "C;"));

    // Each case has one bad value; an empty `communication` or `row` stands for the defaults.
    // `message` is a part of the text that must tell the user where to look.
    struct Refusal {
        const char* what;
        std::vector<std::pair<std::string, std::string>> communication;
        BacnetRow row;
        const char* message;
    };
    // The numeric cases lie just outside their range: a position ends at 1023, a start bit at 7,
    // and a unit code at 65535.
    const Refusal refusals[] = {
        {"device name with a separator", {{"BACnet_NAME_STA", "a;b"}}, {}, "device name"},
        {"device name with a line break", {{"BACnet_NAME_STA", "a\nb"}}, {}, "device name"},
        {"mnemonic with a separator", {}, BacnetRow{.mnemonic = "a;b"}, "row 1"},
        {"unit of an analog object no number", {}, BacnetRow{.engUnit = "x"}, "Eng_Unit"},
        {"unit of an analog object out of range", {}, BacnetRow{.engUnit = "65536"}, "Eng_Unit"},
        {"position no number", {}, BacnetRow{.position = "ten"}, "Position"},
        {"position past the area", {}, BacnetRow{.position = "1024"}, "Position"},
        {"start bit past the byte", {}, BacnetRow{.bit = "8"}, "Start Bit"},
        {"length no number", {}, BacnetRow{.length = "four"}, "Length"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.what);
        // Clears the files of the write before, which would otherwise be taken for files of this
        // refused one. Both inputs are also written anew in each round, so one case's bad value
        // cannot cause the next refusal.
        fs::remove_all(dir() / "out");
        writeCommunicationSettings(c.communication);
        writeBacnet({c.row}, {});
        const Outcome r = write();
        EXPECT_FALSE(r.ok);
        EXPECT_THAT(r.message, HasSubstr(c.message));
        EXPECT_EQ(outFolder(), std::set<std::string>{}) << "no file of the set";
    }
}

// The configuration name goes into the PROJECT_NAME line, where "a;b" would become two cells. The
// writer is called directly because write() has a fixed name.
TEST_F(EdeStandardFilesTest, ConfigurationNameThatBreaksALineIsRefused) {
    fs::create_directories(dir() / "out");
    const Outcome r =
        writeEdeFileSet(set(), "a;b", loadConfiguration(ConfigurationFolder(conf())), fixedTime());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(outFolder(), std::set<std::string>{});
}

TEST_F(EdeStandardFilesTest, FileNamesFromTheChosenName) {
    // An ending ".csv" is dropped first and then "_EDE", both in either case; another ending such
    // as ".txt" is part of the name. "_EDE.csv" keeps its "_EDE", since nothing would be left of
    // the name, and the object file becomes "_EDE_EDE.csv".
    const std::pair<const char*, const char*> cases[] = {
        {"Plant", "Plant"},         {"Plant.csv", "Plant"}, {"Plant.CSV", "Plant"},
        {"Plant_EDE.csv", "Plant"}, {"Plant_ede", "Plant"}, {"Plant.txt", "Plant.txt"},
        {"_EDE.csv", "_EDE"},
    };
    for (const auto& [chosen, name] : cases) {
        const EdeFileSet s = edeFileSet(fs::path("folder") / chosen);
        const std::string n = name;
        EXPECT_EQ(s.objects, fs::path("folder") / (n + "_EDE.csv")) << chosen;
        EXPECT_EQ(s.stateTexts, fs::path("folder") / (n + "_StateTexts.csv")) << chosen;
        EXPECT_EQ(s.units, fs::path("folder") / (n + "_Units.csv")) << chosen;
        EXPECT_EQ(s.objectTypes, fs::path("folder") / (n + "_ObjTypes.csv")) << chosen;
    }
}

// A set that cannot be written whole leaves the folder as it was, older files of the set
// included.
TEST_F(EdeStandardFilesTest, AllOrNothing) {
    writeBacnet({BacnetRow{.mnemonic = "T1"}}, {});
    struct Case {
        const char* what;
        bool unitsAFolder;    // a non-empty folder in the place of a file of the set
        std::size_t failSync; // the sync call (from 1) that fails; each file takes two
    };
    // File n makes sync calls 2n-1 and 2n. So 5 is the first call for the third file, with two
    // files already in place, and 8 is the last call of all. The count starts at 1, so 0 never
    // fails a call.
    const Case cases[] = {
        {"a file of the set is a folder", true, 0},
        {"the first file cannot be synced", false, 1},
        {"the third file cannot be synced, two are in place", false, 5},
        {"the last file is in place but its folder cannot be synced", false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir() / "out");
        writeBytes(set().objects, "old objects");
        if (c.unitsAFolder)
            writeBytes(set().units / "x", "");
        else
            writeBytes(set().units, "old units");
        // Taken after the old files are laid down and before the write, so it holds just what must
        // still be there afterwards.
        const std::set<std::string> before = outFolder();
        std::size_t calls = 0;
        // The replacement refers to `calls` and `c`, which live for one round only, so the
        // previous call has to be put back before the round ends.
        const SyncCall previous = replaceSyncCall([&](int fd) {
            // Every call but the chosen one really syncs. The failing one sets errno and returns
            // -1, just as fsync itself reports an error.
            if (++calls != c.failSync) return ::fsync(fd);
            errno = EIO;
            return -1;
        });
        const Outcome r = write();
        // Put back before the checks, so a failed check cannot leave the failing call in place for
        // later tests.
        replaceSyncCall(previous);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(outFolder(), before);
        // The listing compares names only; reading the content shows that an already replaced file
        // was really brought back.
        EXPECT_EQ(readBytes(set().objects), "old objects");
        // In the folder case there is no old units file to read, and the listing covers the folder
        // and its content.
        if (!c.unitsAFolder) {
            EXPECT_EQ(readBytes(set().units), "old units");
        }
    }

    // The opposite outcome: with no failure the old object file is replaced and the three others
    // are added.
    fs::remove_all(dir() / "out");
    writeBytes(set().objects, "old objects");
    ASSERT_TRUE(write().ok) << "a whole set replaces the older files";
    EXPECT_EQ(outFolder().size(), 4u);
    EXPECT_THAT(readBytes(set().objects), ::testing::StartsWith("#Engineering-Data-Exchange"));
}

TEST_F(EdeStandardFilesTest, TodaysFileListsTheSameObjects) {
    writeCommunicationSettings({{"BACnet_DEV_IDE", "5"}});
    // Two rows in each grid and four different types, so an order that mixed up the grids or the
    // rows would show in the comparison.
    writeBacnet({row("Binary Input", "b"), row("Analog Input", "a")},
                {row("Binary Value", "c"), row("Multi State Output", "d")});
    ASSERT_TRUE(write().ok);
    // Written outside "out", from the same configuration and time as the set.
    ASSERT_TRUE(writeEdeFile(dir() / "today.csv", "Plant",
                             loadConfiguration(ConfigurationFolder(conf())), fixedTime())
                    .ok);
    std::vector<std::string> today;
    const std::vector<std::string> todaysLines = lines(dir() / "today.csv");
    // Must stop the test here: stepping 7 lines on from the start is valid only if the file has
    // that many, and one more is needed for an object.
    ASSERT_GT(todaysLines.size(), 7u);
    for (auto line = todaysLines.begin() + 7; line != todaysLines.end(); ++line) {
        const auto cells = split(*line, ';');
        // Read by place: key name, object name, type and instance, which are compared below with
        // the columns of the same meaning.
        today.push_back(cells[0] + ";" + cells[2] + ";" + cells[3] + ";" + cells[4]);
    }
    std::vector<std::string> standard;
    // The device record is left out, because the single file is expected to list the four objects
    // only.
    for (const Record& e : readBack(set().objects, "keyname").records)
        if (e.at("object-type") != "8")
            standard.push_back(e.at("keyname") + ";" + e.at("object-name") + ";" +
                               e.at("object-type") + ";" + e.at("object-instance"));
    EXPECT_THAT(standard, ElementsAreArray(today));
    // Guards against two lists that agree because both lack rows.
    EXPECT_EQ(standard.size(), 4u);
}

} // namespace
} // namespace lintara::exports
