/*
 * Builds the XML request that tells an external program what to send to the device, and the paths
 * that go with it. updateRequestXml turns the tree from requestDocument into text, and
 * writeUpdateRequest hands that text to the atomic writer. The tree holds the general settings,
 * then the protection code, then up to two operations, firmware first. Nothing is kept between
 * calls.
 */
#include "core/update/UpdateRequest.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/product/ProductTypes.h"

#include <pugixml.hpp>

#include <utility>

namespace lintara {

namespace {

using Field = std::pair<const char*, std::string>;

// Each element is appended before its text is set, so an empty value still leaves its element in
// the file. The elements follow the order of the list.
void addTexts(pugi::xml_node parent, std::initializer_list<Field> fields) {
    for (const Field& field : fields)
        parent.append_child(field.first).text().set(field.second.c_str());
}

// The two operations share their layout; only these values differ.
struct Operation {
    // requestDocument fills this struct by position, so a field added or moved here must be
    // matched in both of its lists.
    std::string fileName;
    const char* startAddress;
    const char* bankType;
    bool readBack;
    const char* writeCss;
    const char* addressCss;
    const char* widData;
    // With both operations chosen, firmware carries "0" and configuration "1"; firmware alone
    // carries "1".
    const char* goToAppAfter;
};

// The operation's own address element stays empty; the address the user typed goes only into
// IP_Address_Dev under the root.
void addOperation(pugi::xml_node operations, const Operation& op) {
    pugi::xml_node node = operations.append_child("Operation");
    addTexts(node, {
                       {"Ope_Protection_Enabled", ""},
                       {"Ope_GoToBoot_Before", "0"},
                       {"Ope_GoToApp_Before", "0"},
                       {"Ope_IP_Address", ""},
                       {"Ope_Port", "2008"},
                       {"Ope_Port_Sec", "2007"},
                       {"Ope_Erase_Memory", "0"},
                       {"Ope_FileName", op.fileName},
                       {"Ope_Start_Address", op.startAddress},
                       {"Ope_Memory_Type", "0"},
                       {"Ope_Bank_Type", op.bankType},
                       {"Ope_Read_Back", op.readBack ? "1" : "0"},
                       {"Ope_Write_CSS", op.writeCss},
                       {"Ope_Address_CSS", op.addressCss},
                       {"Ope_Command_CSS", "0x0B"},
                       {"Ope_Write_Internal_Data", "0"},
                       {"Ope_WID_Address", "0x78200"},
                       {"Ope_WID_Command", "0x0B"},
                       {"Ope_WID_Data", op.widData},
                       {"Ope_GoToApp_After", op.goToAppAfter},
                   });
}

pugi::xml_document requestDocument(const UpdateRequest& request) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    addTexts(root, {
                       {"Version", "1000"},
                       {"Title", "Marvolt - LT30276 Ethernet Update"},
                       {"IP_Address_Dev", request.deviceAddress},
                       {"Application_Port", "10000"},
                       {"Boot_Port", "2008"},
                       {"Boot_Port_Sec", "2007"},
                       {"Address_Protection", "0x78000"},
                   });
    // protectionCode returns a view, which need not end in a null character, so it is copied into
    // a string for c_str(). That temporary lives until set() has copied the text.
    root.append_child("Protections")
        .append_child("Protection")
        .text()
        .set(std::string(protectionCode(request.bacnetType)).c_str());
    // Added even when neither operation is chosen; it then stays empty.
    pugi::xml_node operations = root.append_child("Operations");
    // The device goes back to its application after the last operation only.
    if (request.firmware)
        addOperation(operations,
                     {utf8FromPath(request.firmwareFile), "0x8000", "1", request.readBackFirmware,
                      "1", "0x78100", "", request.configuration ? "0" : "1"});
    // Appended last, so its final value can be a fixed "1".
    if (request.configuration)
        addOperation(operations, {utf8FromPath(request.configurationImage), "0x57800", "2",
                                  request.readBackConfiguration, "0", "0x50100",
                                  "0x00, 0x00, 0x00, 0x01", "1"});
    return doc;
}

} // namespace

// Any number but 1, the default 0 included, selects the BACnet/IP code; an unexpected type is not
// reported.
std::string_view protectionCode(int bacnetType) {
    return bacnetType == 1 ? maker::kProtectionCodeBacnetMstp : maker::kProtectionCodeBacnetIp;
}

std::filesystem::path firmwareFile(const std::filesystem::path& masterDir) {
    return masterDir / "sim30276.sim";
}

std::filesystem::path updateRequestFile(const std::filesystem::path& appDir) {
    return appDir / "Ethernet_Update.xml";
}

// Only builds the path; whether the program exists is not checked here.
std::filesystem::path updaterProgram(const std::filesystem::path& appDir) {
#ifdef _WIN32
    return appDir / "Ethernet_Update.exe";
#else
    return appDir / "Ethernet_Update";
#endif
}

std::string updateRequestXml(const UpdateRequest& request) {
    return xmlToString(requestDocument(request));
}

// The whole text is ready in memory before the writer is called, and the writer's outcome is
// passed on unchanged.
Outcome writeUpdateRequest(const std::filesystem::path& file, const UpdateRequest& request) {
    return writeFileAtomically(file, updateRequestXml(request));
}

} // namespace lintara
