// The parameter block: communication settings read from ParGen.xml.
#include "ImageFixture.h"
#include "core/configuration/Configuration.h"

#include "core/exports/EdeFile.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/tables/BacnetTable.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace lintara::test {
namespace {

using ::testing::HasSubstr;

// Each test writes ParGen.xml with writeCommunicationSettings(), builds the image and then reads
// the result back. The helpers add kBlock to the offset, so the numbers in the tests are positions
// inside the parameter block and not in the whole image. A value read before build() says nothing
// about the settings just written.
class ParameterBlockTest : public ImageTest {
protected:
    std::uint32_t b8(std::size_t offset) const { return u8(kBlock + offset); }
    std::uint32_t b16(std::size_t offset) const { return u16(kBlock + offset); }
    std::uint32_t b32(std::size_t offset) const { return u32(kBlock + offset); }
    // Joins four bytes in ascending order, so the first octet lies at the lowest offset: bytes
    // 192, 168, 0, 5 at 40 to 43 read as 192.168.0.5. The SNMP slots hold their address the other
    // way round.
    std::string octets(std::size_t offset) const {
        return std::to_string(b8(offset)) + "." + std::to_string(b8(offset + 1)) + "." +
               std::to_string(b8(offset + 2)) + "." + std::to_string(b8(offset + 3));
    }
    // Returns exactly width raw bytes, with whatever fills the field after the text. Expected
    // values therefore go through field() with the same width.
    std::string text(std::size_t offset, std::size_t width) const {
        return bytes(kBlock + offset, width);
    }
};

// An empty element list still writes the file, which is not the same as having no file: here the
// port becomes 47808, while UdpPortOfBACnetIP expects 10001 when ParGen.xml is missing.
TEST_F(ParameterBlockTest, AFileWithoutElementsGivesTheReaderDefaults) {
    writeCommunicationSettings({});
    build();
    EXPECT_EQ(octets(40), "192.168.0.5");
    EXPECT_EQ(octets(44), "255.255.255.0");
    EXPECT_EQ(octets(48), "255.255.255.255");
    EXPECT_EQ(b16(56), 47808u);
    EXPECT_EQ(text(80, 16), field("devicename1", 16));
    EXPECT_EQ(b32(352), 1u);
    EXPECT_EQ(b32(116), 1024u);
    EXPECT_EQ(b32(120), 1024u);
    EXPECT_EQ(text(440, 16), field("SNMPdevice1", 16));
    EXPECT_EQ(b32(432), 0u);
    EXPECT_EQ(b32(12), 9600u);
    EXPECT_EQ(b32(412), 0u);
    EXPECT_EQ(b8(96), 0x26u);
    EXPECT_EQ(b32(248), 0x57800u);
    EXPECT_EQ(b32(0), 125000u);
    EXPECT_EQ(b16(52), 10000u);
    EXPECT_EQ(b16(54), 10001u);
}

TEST_F(ParameterBlockTest, GatewayOnlyWhenEnabledWithExactlyOne) {
    const Elements gateway = {
        {"BACnet_GAT1", "10"}, {"BACnet_GAT2", "0"}, {"BACnet_GAT3", "0"}, {"BACnet_GAT4", "254"}};
    // The switch is compared as text, not read as a number: " 1 " with blanks leaves the gateway
    // off, just like "0", a word or no element.
    const struct {
        const char* name;
        Elements elements;
        const char* expected;
    } cases[] = {
        {"enabled", {{"BACnet_EN_GAT", "1"}}, "10.0.0.254"},
        {"disabled", {{"BACnet_EN_GAT", "0"}}, "255.255.255.255"},
        {"a word", {{"BACnet_EN_GAT", "yes"}}, "255.255.255.255"},
        {"blanks around", {{"BACnet_EN_GAT", " 1 "}}, "255.255.255.255"},
        {"missing", {}, "255.255.255.255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The gateway octets join every case, also those that expect the gateway off; that shows
        // they are ignored there and not merely absent.
        Elements elements = c.elements;
        elements.insert(elements.end(), gateway.begin(), gateway.end());
        writeCommunicationSettings(elements);
        build();
        EXPECT_EQ(octets(48), c.expected);
    }
    // With the gateway on, each missing octet takes its own default, which together give
    // 192.168.0.1.
    writeCommunicationSettings({{"BACnet_EN_GAT", "1"}});
    build();
    EXPECT_EQ(octets(48), "192.168.0.1") << "enabled without octets";
}

// The fallback works per octet. In the IP address "abc" becomes the default 168, while the valid
// 255 and 0 stay as typed; the last octet would be 5 if 0 were taken for missing.
TEST_F(ParameterBlockTest, AddressOctetsThatAreNoIntegersTakeTheirDefault) {
    writeCommunicationSettings({{"BACnet_IP1", "255"},
                                {"BACnet_IP2", "abc"},
                                {"BACnet_IP3", ""},
                                {"BACnet_IP4", "0"},
                                {"BACnet_SM1", "255"},
                                {"BACnet_SM2", " 255"},
                                {"BACnet_SM3", "0"},
                                {"BACnet_SM4", "7"}});
    build();
    EXPECT_EQ(octets(40), "255.168.0.0");
    EXPECT_EQ(octets(44), "255.255.0.7");
}

// A number its field cannot hold fails the build, naming the element, instead of being wrapped.
TEST_F(ParameterBlockTest, NumbersBeyondTheirFieldAreRefused) {
    const Elements mstp = {{"BACnet_Type", "1"}};
    // Only values that the chosen settings use are checked: a BACnet_PORT of 70000 is refused in
    // BACnet/IP mode, the default, yet builds with BACnet_Type 1. The limits follow the width of
    // the field: 0 to 255 for an octet or the MAC address, 65535 for the port, 32 bits for a
    // device instance.
    const struct {
        const char* name;
        Elements elements;
        const char* refused; // nullptr: builds
    } cases[] = {
        {"octet 300", {{"BACnet_IP1", "300"}}, "BACnet_IP1"},
        {"octet -1", {{"BACnet_IP4", "-1"}}, "BACnet_IP4"},
        {"mask octet 256", {{"BACnet_SM4", "256"}}, "BACnet_SM4"},
        {"gateway octet 256", {{"BACnet_EN_GAT", "1"}, {"BACnet_GAT4", "256"}}, "BACnet_GAT4"},
        {"gateway off ignores its octets",
         {{"BACnet_EN_GAT", "0"}, {"BACnet_GAT4", "999"}},
         nullptr},
        {"port 65535", {{"BACnet_PORT", "65535"}}, nullptr},
        {"port 70000", {{"BACnet_PORT", "70000"}}, "BACnet_PORT"},
        {"device instance beyond 32 bits", {{"BACnet_DEV_IDE", "99999999999"}}, "BACnet_DEV_IDE"},
        {"MS/TP ignores the port", {{"BACnet_Type", "1"}, {"BACnet_PORT", "70000"}}, nullptr},
        {"MAC address 256", {{"BACnet_Type", "1"}, {"BACnet_Ser_ID", "256"}}, "BACnet_Ser_ID"},
        {"MS/TP device instance beyond 32 bits",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_DEV_IDE", "99999999999"}},
         "BACnet_Ser_DEV_IDE"},
        {"parity beyond 16 bits",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Parity", "65537"}},
         "BACnet_Ser_Parity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing keeps a case from building on the files of the one before it.
        clearConfiguration();
        writeCommunicationSettings(c.elements);
        const Outcome r = tryBuild();
        if (c.refused == nullptr) {
            EXPECT_TRUE(r.ok) << r.message;
            // The cases that build must leave here: adding a null refused to a std::string below
            // would be undefined behaviour.
            continue;
        }
        EXPECT_FALSE(r.ok);
        // The words on both sides pin the whole element name, so a message about a longer name
        // that contains it cannot match.
        EXPECT_THAT(r.message, HasSubstr(std::string("the element ") + c.refused + " holds"));
        EXPECT_THAT(r.message, HasSubstr("ParGen.xml"));
    }
}

// Two values stand for "nothing usable typed": 47808, the registered BACnet/IP port, when
// ParGen.xml exists and the mode is BACnet/IP, and 10001 when there is no file or the mode is
// MS/TP, where even a typed 47809 is not used.
TEST_F(ParameterBlockTest, UdpPortOfBACnetIP) {
    const struct {
        const char* name;
        bool file;
        Elements elements;
        std::uint32_t port;
    } cases[] = {
        {"no ParGen.xml", false, {}, 10001},
        {"no BACnet_PORT", true, {{"BACnet_Type", "0"}}, 47808},
        {"typed", true, {{"BACnet_PORT", "47809"}}, 47809},
        {"not a number", true, {{"BACnet_PORT", "bac0"}}, 47808},
        {"MS/TP mode", true, {{"BACnet_Type", "1"}, {"BACnet_PORT", "47809"}}, 10001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearConfiguration();
        if (c.file) writeCommunicationSettings(c.elements);
        build();
        EXPECT_EQ(b16(56), c.port);
    }
}

// The mode decides which elements are used. MS/TP takes the BACnet_Ser_ elements and leaves the IP
// instance at 0 and the port at 10001; BACnet/IP takes the plain ones and leaves the serial values
// at 9600 and 0. The name at 80 is shared, filled from BACnet_Ser_NAME_STA or BACnet_NAME_STA.
TEST_F(ParameterBlockTest, EachBACnetTypeFillsItsOwnFields) {
    // baud1 and parity1 are read at 12 and 18, baud2 and parity2 at 60 and 66. The second pair
    // expects 9600 and 0 in every case, since the serial settings reach only the first.
    struct Expected {
        std::uint32_t baud1, parity1, baud2, parity2, station, mstpInstance, ipInstance, port;
        std::string name;
    };
    // Appended to every case, so an MS/TP case that expects devicename1 and port 10001 proves that
    // ipname and 1234 were passed over.
    const Elements ipFields = {
        {"BACnet_PORT", "1234"}, {"BACnet_NAME_STA", "ipname"}, {"BACnet_DEV_IDE", "77"}};
    // BACnet_Ser_Baudrate is an index, not a rate: 0 to 5 select 9600, 19200, 38400, 57600, 76800
    // and 115200, and an index of 6, a text such as 3x or a missing element gives 9600.
    // BACnet_Type is read as a number that may not have blanks around it: 01 selects MS/TP, while
    // " 1 " falls back to BACnet/IP.
    const struct {
        const char* name;
        Elements elements;
        Expected expected;
    } cases[] = {
        {"MS/TP 9600 none",
         {{"BACnet_Type", "1"},
          {"BACnet_Ser_Baudrate", "0"},
          {"BACnet_Ser_Parity", "0"},
          {"BACnet_Ser_ID", "127"},
          {"BACnet_Ser_DEV_IDE", "4194303"},
          {"BACnet_Ser_NAME_STA", "mstp1"}},
         {9600, 0, 9600, 0, 127, 4194303, 0, 10001, "mstp1"}},
        {"MS/TP 19200 odd",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", "1"}, {"BACnet_Ser_Parity", "1"}},
         {19200, 2, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP 38400 even",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", "2"}, {"BACnet_Ser_Parity", "2"}},
         {38400, 2, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP 57600, parity out of the list",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", "3"}, {"BACnet_Ser_Parity", "7"}},
         {57600, 7, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP 76800, parity a word",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", "4"}, {"BACnet_Ser_Parity", "odd"}},
         {76800, 0, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP 115200",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", "5"}},
         {115200, 0, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP baud index beyond the list",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", "6"}},
         {9600, 0, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP baud index a word",
         {{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", "3x"}},
         {9600, 0, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP without baud index",
         {{"BACnet_Type", "1"}},
         {9600, 0, 9600, 0, 0, 0, 0, 10001, "devicename1"}},
        {"MS/TP written with a leading zero",
         {{"BACnet_Type", "01"}, {"BACnet_Ser_Baudrate", "5"}, {"BACnet_Ser_ID", "5"}},
         {115200, 0, 9600, 0, 5, 0, 0, 10001, "devicename1"}},
        // Outside the editor's list the type means what it means to the editor: BACnet/IP.
        {"type 2 is BACnet/IP",
         {{"BACnet_Type", "2"},
          {"BACnet_Ser_Baudrate", "5"},
          {"BACnet_Ser_Parity", "1"},
          {"BACnet_Ser_ID", "5"},
          {"BACnet_Ser_DEV_IDE", "9"}},
         {9600, 0, 9600, 0, 0, 0, 77, 1234, "ipname"}},
        {"unknown type is BACnet/IP",
         {{"BACnet_Type", "7"},
          {"BACnet_Ser_Baudrate", "5"},
          {"BACnet_Ser_Parity", "1"},
          {"BACnet_Ser_ID", "5"},
          {"BACnet_Ser_NAME_STA", "x"}},
         {9600, 0, 9600, 0, 0, 0, 77, 1234, "ipname"}},
        {"type with blanks is BACnet/IP",
         {{"BACnet_Type", " 1 "}, {"BACnet_Ser_ID", "5"}},
         {9600, 0, 9600, 0, 0, 0, 77, 1234, "ipname"}},
        {"type a word is BACnet/IP",
         {{"BACnet_Type", "MS/TP"}},
         {9600, 0, 9600, 0, 0, 0, 77, 1234, "ipname"}},
        {"BACnet/IP ignores the serial fields",
         {{"BACnet_Type", "0"},
          {"BACnet_Ser_ID", "5"},
          {"BACnet_Ser_DEV_IDE", "9"},
          {"BACnet_Ser_Baudrate", "5"}},
         {9600, 0, 9600, 0, 0, 0, 77, 1234, "ipname"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elements elements = c.elements;
        elements.insert(elements.end(), ipFields.begin(), ipFields.end());
        writeCommunicationSettings(elements);
        build();
        const Expected& e = c.expected;
        EXPECT_EQ(b32(12), e.baud1);
        EXPECT_EQ(b16(18), e.parity1);
        EXPECT_EQ(b32(60), e.baud2);
        EXPECT_EQ(b16(66), e.parity2);
        EXPECT_EQ(b8(256), e.station);
        EXPECT_EQ(b32(412), e.mstpInstance);
        EXPECT_EQ(b32(352), e.ipInstance);
        EXPECT_EQ(b16(56), e.port);
        EXPECT_EQ(text(80, 16), field(e.name, 16));
        EXPECT_EQ(b16(16), 8u);
        EXPECT_EQ(b16(64), 8u);
    }
}

// The editor's record, the update dialog, the image, the EDE file and the BACnet table take one
// meaning from the same file, also from values the editor never writes.
TEST_F(ParameterBlockTest, EveryReaderTakesTheSameModeAndDescriptionLimit) {
    // The two elements follow different rules. The type is read as a number, so 01 is MS/TP; the
    // limit must be exactly the text 1, so " 1", yes and Y leave long names off. All four
    // combinations of mode and flag occur.
    const struct {
        const char* name;
        const char* type;  // nullptr: no element
        const char* limit; // nullptr: no element
        bool mstp;
        bool longNames;
    } cases[] = {
        {"MS/TP", "1", "1", true, true},
        {"leading zero", "01", "0", true, false},
        {"BACnet/IP", "0", "1", false, true},
        {"blanks around", " 1 ", " 1", false, false},
        {"outside the list", "2", "yes", false, false},
        {"a word", "MSTP", "Y", false, false},
        {"missing", nullptr, nullptr, false, false},
    };
    // One BACnet row is enough: it gives readEdeObjects() one object to report, whose device
    // instance shows the mode taken from ParGen.xml.
    writeBacnet({{}}, {});
    const std::filesystem::path file = conf() / "ParGen.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both instances are present with different numbers, so 11 or 22 in the outputs below
        // shows which mode was chosen.
        Elements elements = {{"BACnet_DEV_IDE", "11"}, {"BACnet_Ser_DEV_IDE", "22"}};
        if (c.type != nullptr) elements.emplace_back("BACnet_Type", c.type);
        if (c.limit != nullptr) elements.emplace_back("BACnet_Desc_Chars_Limit", c.limit);
        writeCommunicationSettings(elements);
        build();

        const CommunicationSettingsLoad loaded = readCommunicationSettings(file);
        const BacnetMode expected = c.mstp ? BacnetMode::Mstp : BacnetMode::Ip;
        EXPECT_EQ(bacnetMode(loaded.record), expected);
        EXPECT_EQ(bacnetMode(readCommunicationSettings(file).record), expected);
        EXPECT_EQ(b32(412), c.mstp ? 22u : 0u);
        EXPECT_EQ(b32(352), c.mstp ? 0u : 11u);
        // The EDE objects come from the configuration folder and not from the built image, so this
        // is a separate reading of the same ParGen.xml.
        const exports::EdeObjects ede =
            exports::readEdeObjects(loadConfiguration(ConfigurationFolder(conf())));
        // These must be ASSERTs: objects[0] below would be out of range on an empty list. A
        // failure ends the whole test, with the remaining cases unrun.
        ASSERT_TRUE(ede.outcome.ok) << ede.outcome.message;
        ASSERT_EQ(ede.objects.size(), 1u);
        EXPECT_EQ(ede.objects[0].deviceInstance, c.mstp ? "22" : "11");

        EXPECT_EQ(longDescriptions(loaded.record), c.longNames);
        EXPECT_EQ(readLongDescriptions(file).longDescriptions, c.longNames);
        EXPECT_EQ(builder.longNames(), c.longNames);
    }
}

// The user is stored whenever version 3 is on, the authority text only if the level includes
// authentication and the privacy text only if it includes privacy. With version 3 off all three
// fields stay empty, whatever the level and modes say.
TEST_F(ParameterBlockTest, SnmpFlagsAndTheSnmpV3Texts) {
    const Elements texts = {{"SNMP_VER3_USER", "admin"},
                            {"SNMP_VER3_AUTHORITY", "secret1"},
                            {"SNMP_VER3_PRIVACY", "secret2"}};
    // Versions 1, 2 and 3 add 0x001, 0x002 and 0x004. Authentication adds 0x010 plus 0x040 for
    // MD5, and privacy adds 0x020 plus 0x100 for DES; SHA with AES gives 0x080 and 0x200 in place
    // of 0x040 and 0x100. So version 3 with Auth Priv, MD5 and DES is 0x004 + 0x010 + 0x020 +
    // 0x040 + 0x100 = 0x174. Unknown modes count as MD5 and DES.
    const struct {
        const char* name;
        // The level ignores case and surrounding blanks, but Auth-Priv with a hyphen is not
        // recognised and counts as no security.
        Elements elements;
        std::uint32_t flags;
        const char *user, *auth, *priv;
    } cases[] = {
        {"all versions, written loosely",
         {{"SNMP_VERSION1", "1"},
          {"SNMP_VERSION2", "1"},
          {"SNMP_VERSION3", "1"},
          {"SNMP_VER3_SECURITY_LEVEL", " auth priv "},
          {"SNMP_VER3_AUTHORITY_MODE", "sha"},
          {"SNMP_VER3_PRIVACY_MODE", "aes"}},
         0x2B7,
         "admin",
         "secret1",
         "secret2"},
        {"version 3 alone",
         {{"SNMP_VERSION3", "1"},
          {"SNMP_VER3_SECURITY_LEVEL", " auth priv "},
          {"SNMP_VER3_AUTHORITY_MODE", "sha"},
          {"SNMP_VER3_PRIVACY_MODE", "aes"}},
         0x2B4,
         "admin",
         "secret1",
         "secret2"},
        {"MD5 and DES",
         {{"SNMP_VERSION3", "1"},
          {"SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV"},
          {"SNMP_VER3_AUTHORITY_MODE", "MD5"},
          {"SNMP_VER3_PRIVACY_MODE", "DES"}},
         0x174,
         "admin",
         "secret1",
         "secret2"},
        {"unknown modes",
         {{"SNMP_VERSION3", "1"},
          {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
          {"SNMP_VER3_AUTHORITY_MODE", "SHA-256"},
          {"SNMP_VER3_PRIVACY_MODE", "AES128"}},
         0x174,
         "admin",
         "secret1",
         "secret2"},
        {"authentication without privacy",
         {{"SNMP_VERSION3", "1"},
          {"SNMP_VER3_SECURITY_LEVEL", "Auth NoPriv"},
          {"SNMP_VER3_PRIVACY_MODE", "AES"}},
         0x054,
         "admin",
         "secret1",
         ""},
        {"no security",
         {{"SNMP_VERSION3", "1"}, {"SNMP_VER3_SECURITY_LEVEL", "NoAuth NoPriv"}},
         0x004,
         "admin",
         "",
         ""},
        {"level with a hyphen",
         {{"SNMP_VERSION3", "1"}, {"SNMP_VER3_SECURITY_LEVEL", "Auth-Priv"}},
         0x004,
         "admin",
         "",
         ""},
        {"no level", {{"SNMP_VERSION3", "1"}}, 0x004, "admin", "", ""},
        {"version 3 off",
         {{"SNMP_VERSION3", "0"},
          {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
          {"SNMP_VER3_AUTHORITY_MODE", "SHA"},
          {"SNMP_VER3_PRIVACY_MODE", "AES"}},
         0x000,
         "",
         "",
         ""},
        {"versions not exactly 1",
         {{"SNMP_VERSION1", " 1"}, {"SNMP_VERSION2", "yes"}, {"SNMP_VERSION3", "true"}},
         0x000,
         "",
         "",
         ""},
        {"version 2c", {{"SNMP_VERSION2", "1"}}, 0x002, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elements elements = c.elements;
        elements.insert(elements.end(), texts.begin(), texts.end());
        writeCommunicationSettings(elements);
        build();
        EXPECT_EQ(b32(432), c.flags);
        // The three fields lie back to back: 488 + 20 = 508 and 508 + 16 = 524, so a text running
        // over would land in the next one.
        EXPECT_EQ(text(488, 20), field(c.user, 20));
        EXPECT_EQ(text(508, 16), field(c.auth, 16));
        EXPECT_EQ(text(524, 16), field(c.priv, 16));
    }
}

TEST_F(ParameterBlockTest, TextsAreCutToTheirFieldAndNeverSpill) {
    // Without version 3 and the Auth Priv level the three SNMP_VER3_ texts under test would not be
    // stored at all.
    const Elements security = {{"SNMP_VERSION3", "1"}, {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"}};
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    // SNMP_Name_of_Station keeps at most 15 letters in its 16 bytes; the other fields are filled
    // to the last byte, with no terminating zero. UTF-8 text is stored one byte per character, the
    // low byte of its code point: the euro sign, U+20AC, becomes 0xAC. The literals are split
    // before "code" because the c would otherwise be read as a further hex digit of the escape.
    const struct {
        const char* element;
        std::string value;
        std::size_t offset, width;
        std::string stored;
    } cases[] = {
        {"SNMP_Name_of_Station", letters.substr(0, 15), 440, 16, letters.substr(0, 15)},
        {"SNMP_Name_of_Station", letters.substr(0, 20), 440, 16, letters.substr(0, 15)},
        {"SNMP_Contact", letters.substr(0, 16), 456, 16, letters.substr(0, 16)},
        {"SNMP_Contact", letters, 456, 16, letters.substr(0, 16)},
        {"SNMP_Location", letters, 472, 16, letters.substr(0, 16)},
        {"BACnet_NAME_STA", letters, 80, 16, letters.substr(0, 16)},
        {"BACnet_NAME_STA",
         "\xC3\x9Cn\xC3\xAF"
         "code\xE2\x82\xAC",
         80, 16,
         "\xDCn\xEF"
         "code\xAC"},
        {"SNMP_VER3_USER", letters, 488, 20, letters.substr(0, 20)},
        {"SNMP_VER3_AUTHORITY", letters, 508, 16, letters.substr(0, 16)},
        {"SNMP_VER3_PRIVACY", letters, 524, 16, letters.substr(0, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " = " + c.value);
        Elements elements = security;
        elements.emplace_back(c.element, "");
        writeCommunicationSettings(elements);
        build();
        // The baseline has the element present but empty, which must give a field of zeros and not
        // a default such as devicename1; the comparison below relies on that.
        const std::string without = bytes(kBlock, 2044);

        elements.back().second = c.value;
        writeCommunicationSettings(elements);
        build();
        EXPECT_EQ(text(c.offset, c.width), field(c.stored, c.width));
        std::string with = bytes(kBlock, 2044);
        // Blanking the field with as many zeros as it is wide keeps the other bytes at their
        // offsets, so any remaining difference lies outside the field.
        with.replace(c.offset, c.width, c.width, '\0');
        EXPECT_EQ(with, without) << "only the field itself changes";
    }
}

// The flag is read from the builder after build(), not from the image. A missing element, tested
// after the loop, leaves it off like any text other than 1.
TEST_F(ParameterBlockTest, LongNamesOnlyWithExactlyOne) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {"0", false}, {" 1", false}, {"true", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeCommunicationSettings({{"BACnet_Desc_Chars_Limit", c.value}});
        build();
        EXPECT_EQ(builder.longNames(), c.on);
    }
    writeCommunicationSettings({});
    build();
    EXPECT_FALSE(builder.longNames());
}

} // namespace
} // namespace lintara::test
