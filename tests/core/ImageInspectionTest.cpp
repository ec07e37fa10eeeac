#include "core/image/ImageInspection.h"

#include "ImageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lintara::test {
namespace {

using image::ImageInspection;

class ImageInspectionTest : public ImageTest {
protected:
    std::vector<std::uint8_t> image() const {
        const auto b = builder.image();
        return {b.begin(), b.end()};
    }
    static const image::ImageVerification* verification(const ImageInspection& r,
                                                        const std::string& what) {
        for (const auto& v : r.verifications)
            if (v.what == what) return &v;
        return nullptr;
    }
};

TEST_F(ImageInspectionTest, RecordsReadBackAsBuiltWithLongNames) {
    writeCommunicationSettings({{"BACnet_Desc_Chars_Limit", "1"}});
    const std::string longName = "a name of thirty-two characters!";
    writeBacnet({BacnetRow{"Binary Input", "95", "7", "5", "1", longName},
                 BacnetRow{"Analog Input", "62", "0", "", "4", ""}},
                {BacnetRow{"Analog Out", "62", "9", "", "4", "out"}});
    writeSnmp({xmlRead(SnmpRow{.position = "3", .description = "rd", .ipAddress = "10.0.0.9"})},
              {});
    build();
    const ImageInspection r = image::inspectImage(image());
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(r.objects.size(), 3u);
    // Grouped by type in table order: analog input, analog out, binary input.
    EXPECT_EQ(r.objects[0].type, "ANALOG INPUT");
    EXPECT_EQ(r.objects[0].name, "");
    EXPECT_EQ(r.objects[1].name, "out");
    EXPECT_EQ(r.objects[1].direction, 1);
    EXPECT_EQ(r.objects[1].rowNumber, 3);
    EXPECT_EQ(r.objects[2].name, longName);
    EXPECT_EQ(r.objects[2].bit, 5);
    EXPECT_EQ(r.objects[2].position, 7u);
    ASSERT_EQ(r.snmpRead.size(), 1u);
    EXPECT_EQ(r.snmpRead[0].ipAddress, "10.0.0.9");
    EXPECT_EQ(r.snmpRead[0].position, 3);
}

TEST_F(ImageInspectionTest, WrongAddressesAndCountsAreFlaggedNotFollowed) {
    build();
    struct Case {
        const char* what;
        std::size_t offset; // in the image
        std::uint32_t value;
        const char* flagged;
    };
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
        ASSERT_NE(verification(r, c.flagged), nullptr);
        EXPECT_FALSE(verification(r, c.flagged)->ok);
        EXPECT_TRUE(verification(r, "checksum")->ok);
    }
}

TEST_F(ImageInspectionTest, AnImageOfTheWrongSizeIsNotRead) {
    build();
    std::vector<std::uint8_t> bytes = image();
    bytes.push_back(0);
    EXPECT_THAT(image::inspectImage(bytes).read.message, ::testing::HasSubstr("94209 bytes"));
    EXPECT_THAT(image::inspectImage({}).read.message, ::testing::HasSubstr("0 bytes"));
}

} // namespace
} // namespace lintara::test
