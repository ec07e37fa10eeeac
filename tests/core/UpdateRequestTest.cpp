// The update request the updater reads, and the address rules of the update dialog.
#include "support/TempDir.h"

#include "core/product/ProductTypes.h"
#include "core/update/DeviceAddress.h"
#include "core/update/UpdateRequest.h"

#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Every element in document order as "depth name=text", so order, nesting and texts all count.
std::vector<std::string> elementLines(const std::string& xml) {
    // A text that does not parse is recorded as a failure here, but the walk still goes on over
    // what was read, so the caller's comparison usually fails as well and shows how far it got.
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::string> lines;
    // The walker also meets the text nodes. depth() is 0 for the root element, so the root becomes
    // "0 Ethernet_Update=" and its child "1 Version=1000".
    struct Walker : pugi::xml_tree_walker {
        std::vector<std::string>* out;
        bool for_each(pugi::xml_node& node) override {
            // A text node is skipped because its parent's line already carries the text through
            // node.text(). An element holding nothing but elements has an empty text, as in "1
            // Protections=".
            if (node.type() == pugi::node_element)
                out->push_back(std::to_string(depth()) + " " + node.name() + "=" +
                               node.text().get());
            // Returning false would end the whole traversal at this node.
            return true;
        }
    } walker;
    // A local class cannot reach the function's variables, so the pointer has to be set before
    // traverse() starts.
    walker.out = &lines;
    doc.traverse(walker);
    return lines;
}

// The expected lines of one operation. The parameters are the values that differ between firmware
// and configuration; the ports, the erase flag, the memory type and the other literals are the
// same for both. Depths are counted as if Operation were a child of the root, so the caller has to
// shift them to where the operation really sits.
std::vector<std::string> operationLines(const std::string& file, const char* start,
                                        const char* bank, const char* readBack,
                                        const char* writeCss, const char* addressCss,
                                        const char* widData, const char* goToApp) {
    return {
        "1 Operation=",
        "2 Ope_Protection_Enabled=",
        "2 Ope_GoToBoot_Before=0",
        "2 Ope_GoToApp_Before=0",
        "2 Ope_IP_Address=",
        "2 Ope_Port=2008",
        "2 Ope_Port_Sec=2007",
        "2 Ope_Erase_Memory=0",
        std::string("2 Ope_FileName=") + file,
        std::string("2 Ope_Start_Address=") + start,
        "2 Ope_Memory_Type=0",
        std::string("2 Ope_Bank_Type=") + bank,
        std::string("2 Ope_Read_Back=") + readBack,
        std::string("2 Ope_Write_CSS=") + writeCss,
        std::string("2 Ope_Address_CSS=") + addressCss,
        "2 Ope_Command_CSS=0x0B",
        "2 Ope_Write_Internal_Data=0",
        "2 Ope_WID_Address=0x78200",
        "2 Ope_WID_Command=0x0B",
        std::string("2 Ope_WID_Data=") + widData,
        std::string("2 Ope_GoToApp_After=") + goToApp,
    };
}

class UpdateRequestFile : public TempDirTest {
protected:
    // A request with the address and both paths set and the rest left at its defaults, so that
    // each test changes just what it examines. No test here creates the two files: the XML is
    // built from the paths alone.
    UpdateRequest request() const {
        UpdateRequest r;
        r.deviceAddress = "10.0.0.7";
        r.firmwareFile = dir() / "MASTER" / "sim30276.sim";
        r.configurationImage = dir() / "PROJECTS" / "Plant" / "bin" / "bank1.bin";
        return r;
    }
    // Spelled from the same parts as in request(), so a change of folder or file name there has to
    // be made here too.
    std::string firmwarePath() const { return (dir() / "MASTER" / "sim30276.sim").string(); }
    std::string imagePath() const {
        return (dir() / "PROJECTS" / "Plant" / "bin" / "bank1.bin").string();
    }
};

TEST_F(UpdateRequestFile, OperationsFollowTheChosenBoxes) {
    struct Case {
        const char* name;
        bool firmware, readFirmware, configuration, readConfiguration;
        std::vector<std::string> operations; // filled below
    };
    // Start address, bank and CSS values are fixed for firmware. The return to the application
    // stays a parameter because it depends on whether a configuration follows.
    const auto firmwareOp = [&](const char* readBack, const char* goToApp) {
        return operationLines(firmwarePath(), "0x8000", "1", readBack, "1", "0x78100", "", goToApp);
    };
    // The last argument is fixed at "1": whenever there is a configuration operation it is the
    // last one, so the return to the application belongs to it.
    const auto configurationOp = [&](const char* readBack) {
        return operationLines(imagePath(), "0x57800", "2", readBack, "0", "0x50100",
                              "0x00, 0x00, 0x00, 0x01", "1");
    };
    // The first list is taken by value so it can be extended and returned. The order of the
    // arguments counts: firmware has to come before configuration in the document.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Some read-back boxes are ticked although their part is not chosen, as readConfiguration in
    // "firmware only" and both in "neither". They must add nothing, so "neither" expects an
    // Operations element without children.
    const Case cases[] = {
        // With both, the device returns to its application after the configuration only.
        {"both", true, true, true, true, join(firmwareOp("1", "0"), configurationOp("1"))},
        {"both, no read-back", true, false, true, false,
         join(firmwareOp("0", "0"), configurationOp("0"))},
        {"firmware only", true, true, false, true, firmwareOp("1", "1")},
        {"configuration only", false, true, true, false, configurationOp("0")},
        {"neither", false, true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRequest r = request();
        r.firmware = c.firmware;
        r.readBackFirmware = c.readFirmware;
        r.configuration = c.configuration;
        r.readBackConfiguration = c.readConfiguration;
        // The head is the same in all cases, whatever is chosen. The protection line holds the
        // BACnet/IP code because request() leaves bacnetType at its default, which therefore must
        // not be 1.
        std::vector<std::string> expected = {
            "0 Ethernet_Update=",
            "1 Version=1000",
            "1 Title=Marvolt - LT30276 Ethernet Update",
            "1 IP_Address_Dev=10.0.0.7",
            "1 Application_Port=10000",
            "1 Boot_Port=2008",
            "1 Boot_Port_Sec=2007",
            "1 Address_Protection=0x78000",
            "1 Protections=",
            "2 Protection=" + std::string(maker::kProtectionCodeBacnetIp),
            "1 Operations=",
        };
        // "2 Ope_Port=2008" becomes "3 Ope_Port=2008": the digit 2 plus 1, then the rest of the
        // line unchanged. This reads one character, so it works for depths of a single digit.
        for (const std::string& line : c.operations) // operations sit one level deeper
            expected.push_back(std::to_string(line[0] - '0' + 1) + line.substr(1));
        // Length and order are compared too, so an extra, missing or moved element fails the case.
        EXPECT_THAT(elementLines(updateRequestXml(r)), ElementsAreArray(expected));
    }
}

TEST_F(UpdateRequestFile, ProtectionCodeFollowsTheBacnetType) {
    // 1 is BACnet MS/TP; every other value, the "missing" 0 included, is BACnet/IP.
    const std::pair<int, std::string_view> cases[] = {
        {1, maker::kProtectionCodeBacnetMstp},
        {0, maker::kProtectionCodeBacnetIp},
        {2, maker::kProtectionCodeBacnetIp},
        {-1, maker::kProtectionCodeBacnetIp},
    };
    // If the two codes were equal, the cases below would pass without telling the types apart.
    EXPECT_NE(maker::kProtectionCodeBacnetMstp, maker::kProtectionCodeBacnetIp);
    for (const auto& [type, code] : cases) {
        SCOPED_TRACE(type);
        UpdateRequest r = request();
        r.bacnetType = type;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(updateRequestXml(r).c_str()));
        // In pugixml a missing child gives an empty node whose text is "", so a wrong structure
        // shows up as a failed comparison and not as a crash.
        EXPECT_EQ(
            doc.child("Ethernet_Update").child("Protections").child("Protection").text().get(),
            std::string(code));
    }
    // The form of the codes: "0x" and three hexadecimal digits, five characters in all. The digit
    // search starts at index 2 because the "x" is not in the set.
    for (std::string_view code :
         {maker::kProtectionCodeBacnetMstp, maker::kProtectionCodeBacnetIp}) {
        ASSERT_EQ(code.size(), 5u);
        EXPECT_EQ(code.substr(0, 2), "0x");
        EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFabcdef", 2), std::string_view::npos);
    }
}

// The address holds outer and inner blanks, a letter and two characters that XML must escape.
// Reading it back through the parser shows that it is neither trimmed nor checked, and that "<"
// and "&" do not break the document.
TEST_F(UpdateRequestFile, AddressIsWrittenAsTyped) {
    UpdateRequest r = request();
    r.deviceAddress = " 192.168.2 .x<&";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(updateRequestXml(r).c_str()));
    EXPECT_STREQ(doc.child("Ethernet_Update").child("IP_Address_Dev").text().get(),
                 " 192.168.2 .x<&");
}

TEST_F(UpdateRequestFile, WrittenFileReplacesTheOldOneAndAFailureSaysWhy) {
    const fs::path file = updateRequestFile(dir());
    EXPECT_EQ(file.filename(), "Ethernet_Update.xml");
    // The file exists beforehand, so the comparison below also proves that nothing of the old
    // content stays.
    writeBytes(file, "old");
    ASSERT_TRUE(writeUpdateRequest(file, request()).ok);
    // The expected text comes from a second, equal request, so updateRequestXml() has to give the
    // same text for the same values.
    EXPECT_EQ(readBytes(file), updateRequestXml(request()));

    // A folder in the file's place cannot be replaced: reported, with the file's name.
    const fs::path blocked = dir() / "blocked" / "Ethernet_Update.xml";
    // The subfolder keeps the blocking folder from being empty, since an empty one might simply be
    // removed to make room. It is also what the last check looks for, to show that the failed
    // write deleted nothing.
    fs::create_directories(blocked / "inside");
    const Outcome result = writeUpdateRequest(blocked, request());
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("Ethernet_Update.xml"));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
}

TEST(UpdaterProgram, IsBesideTheToolWithThePlatformsName) {
    // The folder "app" is not created by the test: the path is put together from the folder and a
    // name, whether or not a program is there.
    const fs::path program = updaterProgram(fs::path("app"));
#ifdef _WIN32
    EXPECT_EQ(program, fs::path("app") / "Ethernet_Update.exe");
#else
    EXPECT_EQ(program, fs::path("app") / "Ethernet_Update");
#endif
}

TEST(RememberedAddress, SplitsOnlyAValidAddress) {
    using Parts = std::array<std::string, 4>;
    // Blanks around a part are dropped, so "  10 . 0 .0. 255 " gives 10, 0, 0 and 255. The last
    // case has twenty digits, more than a 64-bit integer holds, so an overflow has to count as
    // invalid and must not wrap into the range 0 to 255.
    const std::pair<const char*, std::optional<Parts>> cases[] = {
        {"192.168.2.205", Parts{"192", "168", "2", "205"}},
        {"  10 . 0 .0. 255 ", Parts{"10", "0", "0", "255"}},
        {"0.0.0.0", Parts{"0", "0", "0", "0"}},
        {"192.168.2", std::nullopt}, // three parts
        {"1.2.3.4.5", std::nullopt}, // the fifth part spoils the fourth
        {"1.2.3.256", std::nullopt},
        {"1.2.-1.4", std::nullopt},
        {"1.2..4", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999.1.1.1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // An invalid text has to give no value at all; four empty or partly filled parts would not
        // equal nullopt.
        EXPECT_EQ(rememberedAddressParts(text), expected);
    }
}

} // namespace
} // namespace lintara::test
