/*
 * Builds small images with the fixture's builder, changes chosen bytes and checks which
 * verifications image::inspectImage then reports as failed. A typical test writes its
 * configuration, calls build(), copies the result with image(), patches the copy, inspects it and
 * compares failing() with the expected names. The configuration has to be written before build(),
 * and build() has to run before image(). patch() fits the block checksum again after its changes,
 * so a table case shows the changed field alone; the checksum test flips bits without that step.
 */
#include "core/image/ImageInspection.h"

#include "ImageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

using image::ImageInspection;

// A value written little-endian over `width` bytes of an image.
struct Patch {
    // Counts from the start of the image. It is not an address as the records store it: the name
    // pool starts at offset kPool but is referred to as kPoolBase.
    std::size_t offset;
    // At most 8, because patch() shifts a 64-bit value by 8 bits per byte and a shift by 64 is
    // undefined.
    std::size_t width;
    // Low byte first: 1020 is 0x3FC, so over 4 bytes it becomes FC 03 00 00.
    std::uint64_t value;
};

// Adds to the shared fixture a copy of the built image, lookups in an inspection result, and an
// edit that keeps the checksum fitting.
class ImageInspectionTest : public ImageTest {
protected:
    // Each call returns a new vector, so a case can damage its bytes while the builder's image
    // stays as built for the next case.
    std::vector<std::uint8_t> image() const {
        const auto b = builder.image();
        return {b.begin(), b.end()};
    }
    // Matches the whole name and takes the first hit. The pointer leads into r, so r must outlive
    // it; an unknown name gives null.
    static const image::ImageVerification* verification(const ImageInspection& r,
                                                        const std::string& what) {
        for (const auto& v : r.verifications)
            if (v.what == what) return &v;
        return nullptr;
    }
    // The verifications that fail, without the summaries of the record tables.
    static std::vector<std::string> failing(const ImageInspection& r) {
        // Keeps the order of r.verifications. The tests compare whole vectors, so a case with two
        // faults must list them in the order the inspection reports them.
        std::vector<std::string> out;
        for (const auto& v : r.verifications)
            if (!v.ok && !v.what.ends_with("Records")) out.push_back(v.what);
        return out;
    }
    // Writes the patches, then the checksum that fits, so that only the patched fields are wrong.
    static void patch(std::vector<std::uint8_t>& bytes, const std::vector<Patch>& patches) {
        // Where patches overlap the later one wins. The sum below must come after the last of
        // them, or it would describe bytes that have changed since.
        for (const Patch& p : patches)
            for (std::size_t k = 0; k < p.width; ++k)
                bytes[p.offset + k] = static_cast<std::uint8_t>(p.value >> (8 * k));
        // The sum covers the 2048-byte parameter block and is stored in its last 4 bytes, 2044 to
        // 2047. Patches to records, names or SNMP points lie outside it and leave the sum as it
        // was.
        const std::uint32_t sum = image::parameterBlockChecksum({bytes.data() + kBlock, 2048});
        for (std::size_t k = 0; k < 4; ++k)
            bytes[kBlock + 2044 + k] = static_cast<std::uint8_t>(sum >> (8 * k));
    }
};

// Image offsets of the n-th (1-based) object record and of the first SNMP records.
constexpr std::size_t object(std::size_t n) { return (n - 1) * 16; }
// Address by which records refer to byte 0 of the short-name pool. That byte is zero and serves as
// the empty name, so the first real name starts at kPoolBase + 1.
constexpr std::size_t kPoolBase = 0x5F7F0;

// The binary row is written before the analog one, so the expected order depends on the grouping
// by type. The long name has exactly 32 characters, the most this layout keeps.
TEST_F(ImageInspectionTest, RecordsReadBackAsBuiltWithLongNames) {
    // Has to precede build(). The value 1 selects the layout for long names, which has 1023 record
    // slots instead of 2047 and an earlier name pool.
    writeCommunicationSettings({{"BACnet_Desc_Chars_Limit", "1"}});
    const std::string longName = "a name of thirty-two characters!";
    writeBacnet({BacnetRow{"Binary Input", "95", "7", "5", "1", longName},
                 BacnetRow{"Analog Input", "62", "0", "", "4", ""}},
                {BacnetRow{"Analog Out", "62", "9", "", "4", "out"}});
    writeSnmp({xmlRead(SnmpRow{.position = "3", .description = "rd", .ipAddress = "10.0.0.9"})},
              {});
    build();
    const ImageInspection r = image::inspectImage(image());
    EXPECT_TRUE(r.ok()) << testing::PrintToString(failing(r));
    EXPECT_TRUE(r.longNames);
    // Ends the test on a wrong count, since the indexing below would run past the vector.
    ASSERT_EQ(r.objects.size(), 3u);
    // Grouped by type in table order: analog input, analog out, binary input.
    EXPECT_EQ(r.objects[0].type, "ANALOG INPUT");
    EXPECT_EQ(r.objects[0].name, "");
    EXPECT_EQ(r.objects[1].name, "out");
    EXPECT_EQ(r.objects[1].direction, 1);
    // Write rows are numbered on from the read rows: after two read rows the first write row is 3.
    EXPECT_EQ(r.objects[1].rowNumber, 3);
    EXPECT_EQ(r.objects[2].name, longName);
    // Bit 5 and position 7 belong to the first configured row, which the grouping moved to the
    // last slot.
    EXPECT_EQ(r.objects[2].bit, 5);
    EXPECT_EQ(r.objects[2].position, 7u);
    ASSERT_EQ(r.snmpRead.size(), 1u);
    EXPECT_EQ(r.snmpRead[0].ipAddress, "10.0.0.9");
    EXPECT_EQ(r.snmpRead[0].position, 3);
}

// These fields tell a reader where to look and how far. Following 0xFFFFFFFF records of 16 bytes
// would leave the buffer, so the test expects a normal return with the field flagged by name.
TEST_F(ImageInspectionTest, WrongAddressesAndCountsAreFlaggedNotFollowed) {
    build();
    struct Case {
        const char* what;
        std::size_t offset; // in the image
        std::uint32_t value;
        const char* flagged;
    };
    // The SNMP case is one above the limit: a table of 12288 bytes holds 256 points of 48 bytes.
    const std::vector<Case> cases = {
        {"SNMP read table address", kBlock + 424, 0x68801, "snmpReadTableAddress"},
        {"object table address", kBlock + 248, 0, "objectTableAddress"},
        {"object count beyond the slots", kBlock + 268, 0xFFFFFFFF, "objectCount"},
        {"SNMP count beyond the slots", kBlock + 420, 257, "snmpCounts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = image();
        for (int k = 0; k < 4; ++k)
            bytes[c.offset + k] = static_cast<std::uint8_t>(c.value >> (8 * k));
        // Keep the checksum right, so that only the field itself is wrong.
        const std::uint32_t sum = image::parameterBlockChecksum({bytes.data() + kBlock, 2048});
        for (int k = 0; k < 4; ++k)
            bytes[kBlock + 2044 + k] = static_cast<std::uint8_t>(sum >> (8 * k));
        const ImageInspection r = image::inspectImage(bytes);
        EXPECT_FALSE(r.ok());
        // Comes first because the next line dereferences the pointer.
        ASSERT_NE(verification(r, c.flagged), nullptr);
        EXPECT_FALSE(verification(r, c.flagged)->ok);
        EXPECT_TRUE(verification(r, "checksum")->ok);
    }
}

TEST_F(ImageInspectionTest, LongNamesAreCheckedInTheirOwnPool) {
    writeCommunicationSettings({{"BACnet_Desc_Chars_Limit", "1"}});
    writeBacnet({BacnetRow{.mnemonic = std::string(32, 'n')}, BacnetRow{.mnemonic = "b"}}, {});
    build();
    // The pool follows 1023 records of 16 bytes, so it starts 0x4000 below kPoolBase. It is 0x8800
    // bytes long, which makes kLongBase + 0x8800 the first address outside it.
    constexpr std::size_t kLongBase = 0x5B7F0;
    struct Case {
        const char* what;
        std::vector<Patch> patches;
        std::vector<std::string> flagged;
    };
    // Pool bytes 1 to 32 hold the first name, 33 its terminator and 34 the "b". The last case
    // writes n to 33 and zero to 34: the first name grows to 33 characters, and the second record
    // now points at a zero where its name began, so both are flagged.
    const std::vector<Case> cases = {
        {"as built", {}, {}},
        {"a name just past the pool",
         {{object(2) + 8, 4, kLongBase + 0x8800}},
         {"object 2 nameAddress"}},
        {"33 characters",
         {{kPoolLong + 1 + 32, 1, 'n'}, {kPoolLong + 1 + 33, 1, 0}},
         {"object 1 nameAddress", "object 2 nameAddress"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = image();
        patch(bytes, c.patches);
        const ImageInspection r = image::inspectImage(bytes);
        EXPECT_TRUE(r.longNames);
        EXPECT_EQ(failing(r), c.flagged);
    }
}

// Every field of a record holds only what the builder writes; a field beyond that is named with
// its record. Each case changes one field of a small image (the first rows accept a limit).
TEST_F(ImageInspectionTest, FieldsBeyondWhatTheBuilderWritesAreNamed) {
    // Records: 1, 2 the analog inputs (rows 1, 3), 3 the analog out (row 4), 4 the binary input
    // (row 2). Names from pool byte 1: "ai", the sixteen characters, "out".
    writeBacnet({BacnetRow{.mnemonic = "ai"},
                 BacnetRow{.type = "Binary Input", .position = "5", .bit = "3", .length = ""},
                 BacnetRow{.position = "10", .length = "2", .mnemonic = "sixteencharsname"}},
                {BacnetRow{.type = "Analog Out", .position = "20", .mnemonic = "out"}});
    // One integer point and one string point, because their sizes follow different rules: 1 to 32
    // bits for the integer, whole bytes up to 16 for the string.
    writeSnmp(
        {xmlRead({.onChange = "Y",
                  .position = "30",
                  .numBits = "16",
                  .description = "rd",
                  .conversion = "Float / 10"})},
        {xmlWrite({.type = "String", .position = "40", .numBits = "4", .description = "wr"})});
    build();
    struct Case {
        const char* what;
        std::vector<Patch> patches;
        // One change can fault two records. Record 2's name fills pool bytes 4 to 19; an x in byte
        // 20 removes its terminator, and the zero in byte 21 replaces the first letter of "out",
        // so record 3 no longer points at a name.
        std::vector<std::string> flagged;
        const char* detail = ""; // of the first fault
    };
    // The cases before the blank line must pass, those after it must fail. Four bytes at position
    // 1020 end at 1023, the last byte of the area; from 1021 they would need byte 1024. Such an
    // overrun is charged to the length, while a start at 1024 is charged to the position.
    const std::vector<Case> cases = {
        {"as built", {}, {}},
        {"4 bytes from the last place they fit", {{object(1), 4, 1020}}, {}},
        {"bit 7", {{object(4) + 14, 1, 7}}, {}},
        {"an analog input of 1 byte", {{object(1) + 6, 1, 1}}, {}},
        {"another record's name", {{object(4) + 8, 4, kPoolBase + 1}}, {}},
        {"the empty text", {{object(1) + 8, 4, kPoolBase}}, {}},
        {"the last conversion", {{kSnmpRead + 6, 1, 5}}, {}},
        {"every read flag", {{kSnmpRead + 7, 1, 0x0F}}, {}},
        {"32 integer bits", {{kSnmpRead + 4, 2, 32}}, {}},
        {"16 bits ending at the area's end", {{kSnmpRead, 2, 1022}}, {}},
        {"16 string bytes", {{kSnmpWrite + 4, 2, 128}}, {}},
        {"15 characters",
         {{kSnmpRead + 28, 8, 0x61616161'61616161}, {kSnmpRead + 36, 8, 0x00616161'61616161}},
         {}},

        {"position 1024", {{object(1), 4, 1024}}, {"object 1 position"}},
        {"4 bytes past the area", {{object(1), 4, 1021}}, {"object 1 length"}},
        {"bit 8", {{object(4) + 14, 1, 8}}, {"object 4 bit"}},
        {"direction 2", {{object(3) + 7, 1, 2}}, {"object 3 direction"}},
        {"an analog input of 5 bytes", {{object(1) + 6, 1, 5}}, {"object 1 length"}},
        {"an analog input of no bytes", {{object(2) + 6, 1, 0}}, {"object 2 length"}},
        {"an analog out of 2 bytes", {{object(3) + 6, 1, 2}}, {"object 3 length"}},
        {"row number 0", {{object(1) + 12, 2, 0}}, {"object 1 rowNumber"}},
        {"rows of a type out of order", {{object(2) + 12, 2, 1}}, {"object 2 rowNumber"}},
        {"the row of another record", {{object(4) + 12, 2, 4}}, {"object 4 rowNumber"}},
        {"a name just past the pool",
         {{object(1) + 8, 4, kPoolBase + 0x8800}},
         {"object 1 nameAddress"},
         "outside the name pool"},
        {"a name past the object table",
         {{object(1) + 8, 4, 0x68000}},
         {"object 1 nameAddress"},
         "outside the name pool"},
        {"a name before the pool",
         {{object(1) + 8, 4, kPoolBase - 1}},
         {"object 1 nameAddress"},
         "outside the name pool"},
        {"inside a name",
         {{object(1) + 8, 4, kPoolBase + 2}},
         {"object 1 nameAddress"},
         "not the start of a name"},
        {"a terminator",
         {{object(1) + 8, 4, kPoolBase + 3}},
         {"object 1 nameAddress"},
         "not the start of a name"},
        {"17 characters",
         {{kPool + 20, 1, 'x'}, {kPool + 21, 1, 0}},
         {"object 2 nameAddress", "object 3 nameAddress"},
         "without its end"},
        {"the reserved byte", {{object(1) + 15, 1, 1}}, {"object 1 reserved"}},
        {"a free record slot", {{object(5) + 3, 1, 1}}, {"objectTableFreeBytes"}},
        {"the last byte of the object table", {{kBlock - 1, 1, 1}}, {"objectTableFreeBytes"}},

        {"SNMP position 1024", {{kSnmpRead, 2, 1024}}, {"SNMP read point 1 position"}},
        {"16 bits past the area's end", {{kSnmpRead, 2, 1023}}, {"SNMP read point 1 sizeBits"}},
        {"SNMP bit 8", {{kSnmpRead + 2, 2, 8}}, {"SNMP read point 1 bit"}},
        {"a string from bit 1", {{kSnmpWrite + 2, 2, 1}}, {"SNMP write point 1 bit"}},
        {"33 integer bits", {{kSnmpRead + 4, 2, 33}}, {"SNMP read point 1 sizeBits"}},
        {"no integer bits", {{kSnmpRead + 4, 2, 0}}, {"SNMP read point 1 sizeBits"}},
        {"a string of part of a byte", {{kSnmpWrite + 4, 2, 12}}, {"SNMP write point 1 sizeBits"}},
        {"17 string bytes", {{kSnmpWrite + 4, 2, 136}}, {"SNMP write point 1 sizeBits"}},
        {"conversion 6", {{kSnmpRead + 6, 1, 6}}, {"SNMP read point 1 conversion"}},
        {"an undefined read flag", {{kSnmpRead + 7, 1, 0x19}}, {"SNMP read point 1 flags"}},
        {"a read flag on a write point", {{kSnmpWrite + 7, 1, 0x01}}, {"SNMP write point 1 flags"}},
        {"a time on a write point", {{kSnmpWrite + 8, 4, 5}}, {"SNMP write point 1 time"}},
        {"an address on a write point",
         {{kSnmpWrite + 44, 4, 1}},
         {"SNMP write point 1 ipAddress"}},
        {"16 characters", {{kSnmpRead + 12 + 15, 1, 'x'}}, {"SNMP read point 1 community"}},
        {"a byte behind the end of a text",
         {{kSnmpRead + 28 + 10, 1, 'x'}},
         {"SNMP read point 1 description"}},
        {"a free SNMP read slot", {{kSnmpRead + 48, 1, 1}}, {"snmpReadFreeSlots"}},
        {"the last byte of the SNMP write table",
         {{kSnmpWrite + 12287, 1, 1}},
         {"snmpWriteFreeSlots"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = image();
        patch(bytes, c.patches);
        const ImageInspection r = image::inspectImage(bytes);
        EXPECT_EQ(failing(r), c.flagged);
        // failing() leaves out the table summaries, so the overall result is compared separately.
        EXPECT_EQ(r.ok(), c.flagged.empty());
        // Null when the case expects no fault, and also when the expected name was not reported,
        // which the comparison above has then already failed.
        if (const auto* first = c.flagged.empty() ? nullptr : verification(r, c.flagged[0])) {
            EXPECT_THAT(first->detail, ::testing::HasSubstr(c.detail));
        }
        // A faulty field does not drop its record: the four objects and the read point come back
        // in every case.
        ASSERT_EQ(r.objects.size(), 4u);
        ASSERT_EQ(r.snmpRead.size(), 1u);
    }
}

// The limits follow from the layout: 2047 records of 16 bytes end at 32752, exactly where the
// short-name pool starts.
TEST_F(ImageInspectionTest, TablesFullToTheirLastSlotAreAcceptedAndOneMoreIsNot) {
    std::vector<std::string> snmpRows;
    for (int i = 0; i < 256; ++i)
        snmpRows.push_back(
            xmlRead({.position = std::to_string(i), .description = "p" + std::to_string(i)}));
    writeSnmp(snmpRows, {});
    writeBacnet({BacnetRow{}}, {});
    build();
    // The one object, without a name, copied into every slot the image has, rows 1 to 2047.
    std::vector<std::uint8_t> bytes = image();
    // The analog input count must grow with the copies, or the inspection would find nonzero bytes
    // in slots that count as free.
    std::vector<Patch> full = {{kBlock + 268, 4, 2047}};
    for (std::size_t n = 2; n <= 2047; ++n) {
        // Records may share the address of the empty name, but row numbers must rise within a
        // type, so each copy gets its own number.
        std::copy_n(bytes.begin(), 16, bytes.begin() + static_cast<std::ptrdiff_t>(object(n)));
        full.push_back({object(n) + 12, 2, n});
    }
    patch(bytes, full);

    struct Case {
        const char* what;
        std::vector<Patch> patches;
        std::vector<std::string> flagged;
    };
    // The object limit applies to the sum over the types: 2047 analog inputs and one object of the
    // type counted at kBlock + 372 are refused, though each count alone would fit.
    const std::vector<Case> cases = {
        {"2047 objects and 256 SNMP read points", {}, {}},
        {"2048 objects", {{kBlock + 268, 4, 2048}}, {"objectCount"}},
        {"2048 objects over two types", {{kBlock + 372, 4, 1}}, {"objectCount"}},
        {"257 SNMP read points", {{kBlock + 416, 4, 257}}, {"snmpCounts"}},
        {"257 SNMP write points", {{kBlock + 420, 4, 257}}, {"snmpCounts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> changed = bytes;
        patch(changed, c.patches);
        const ImageInspection r = image::inspectImage(changed);
        EXPECT_EQ(failing(r), c.flagged);
        // Sizes are compared for the valid image alone; a refused count sets no expectation on the
        // records returned.
        if (c.flagged.empty()) {
            EXPECT_EQ(r.objects.size(), 2047u);
            EXPECT_EQ(r.snmpRead.size(), 256u);
            EXPECT_FALSE(r.longNames);
        }
    }
}

TEST_F(ImageInspectionTest, EveryByteBeforeTheChecksumCountsInIt) {
    build();
    // The first byte, a reserved one, the padding's ends, the reserved tail's ends (2043 right
    // before the checksum), and the stored checksum itself.
    for (const std::size_t offset : {0, 575, 580, 1911, 1912, 2043, 2044, 2047}) {
        SCOPED_TRACE(offset);
        std::vector<std::uint8_t> bytes = image();
        // Flipping a bit changes the byte whatever it held. patch() would fit the sum again and
        // hide the change. At 2044 and 2047 the stored sum itself stops matching the intact block.
        bytes[kBlock + offset] ^= 0x01;
        const ImageInspection r = image::inspectImage(bytes);
        EXPECT_EQ(failing(r), std::vector<std::string>{"checksum"});
    }
}

// A whole image has 94208 bytes: 67584 for records and names, 2048 for the parameter block and
// 12288 for each of two SNMP tables.
TEST_F(ImageInspectionTest, AnImageOfTheWrongSizeIsNotRead) {
    build();
    std::vector<std::uint8_t> bytes = image();
    bytes.push_back(0);
    EXPECT_THAT(image::inspectImage(bytes).read.message, ::testing::HasSubstr("94209 bytes"));
    EXPECT_THAT(image::inspectImage({}).read.message, ::testing::HasSubstr("0 bytes"));
}

} // namespace
} // namespace lintara::test
