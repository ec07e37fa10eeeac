/*
 * Turns short row and setting literals into the three XML project files of a configuration folder,
 * and reads the built image back as numbers and text. Row structs become elements, elements are
 * grouped into sections, and a document with its root is written to the folder. A build then loads
 * that folder into the shared builder, whose image the readers access, so they need a successful
 * build first. A read outside the image is recorded as a test failure and returns zero or empty
 * text instead of touching memory beyond the end.
 */
#include "ImageFixture.h"

#include "support/XmlText.h"

#include <filesystem>

namespace lintara::test {

namespace {

// Built by appending: GCC 12 warns falsely about overlaps in chains of string additions.
std::string document(std::string_view root, std::string_view body) {
    std::string out;
    out.append("<").append(root).append(">\n").append(body);
    // The comment stands after the root's end tag, where XML allows it, so loading has to accept
    // content behind the root.
    out.append("</").append(root).append(">\n<!--SW_VERSION = 1.303-->\n");
    return out;
}

// With no rows the start and end tags are still written, so the list is present but empty. Rows
// are inserted as they are and must already be escaped XML.
std::string section(std::string_view name, const std::vector<std::string>& rows) {
    std::string out;
    out.append("  <").append(name).append(">\n");
    for (const std::string& row : rows) out.append("    ").append(row).append("\n");
    out.append("  </").append(name).append(">\n");
    return out;
}

} // namespace

std::string xmlElement(std::string_view name,
                       std::initializer_list<std::pair<const char*, std::string>> attributes) {
    std::string out;
    out.append("<").append(name);
    // Only values are escaped. Element and attribute names go in unchanged and must be valid XML
    // names.
    for (const auto& [attribute, value] : attributes)
        out.append(" ").append(attribute).append("=\"").append(xmlEscaped(value)).append("\"");
    out.append("/>");
    return out;
}

std::string xml(const BacnetRow& r) {
    // Empty fields still produce their attribute, as in Bit="". A test for an absent attribute has
    // to call xmlElement itself.
    return xmlElement("row", {{"Data_Type", r.type},
                              {"Eng_Unit", r.engUnit},
                              {"Position", r.position},
                              {"Bit", r.bit},
                              {"Length", r.length},
                              {"Swap", ""},
                              {"Mnemonic", r.mnemonic}});
}

std::string xmlRead(const SnmpRow& r) {
    return xmlElement("row", {{"Enable", r.enable},
                              {"Community_Name", r.community},
                              {"Type", r.type},
                              {"On_Change", r.onChange},
                              {"On_Command", r.onCommand},
                              {"On_Timer", r.onTimer},
                              {"Time", r.time},
                              {"Position", r.position},
                              {"Bit", r.bit},
                              {"NumBits", r.numBits},
                              {"Description", r.description},
                              {"IP_Address", r.ipAddress},
                              {"Conversion", r.conversion},
                              {"Mnemonic", "note"}});
}

// The fields onChange, onCommand, onTimer, time and ipAddress are dropped here, so setting them on
// a write row has no effect.
std::string xmlWrite(const SnmpRow& r) {
    return xmlElement("row", {{"Enable", r.enable},
                              {"Community_Name", r.community},
                              {"Type", r.type},
                              {"Position", r.position},
                              {"Bit", r.bit},
                              {"NumBits", r.numBits},
                              {"Description", r.description},
                              {"Conversion", r.conversion},
                              {"Mnemonic", "note"}});
}

void ImageTest::writeCommunicationSettings(const Elements& elements) {
    std::string body;
    for (const auto& [name, value] : elements)
        body.append("  <")
            .append(name)
            .append(">")
            .append(xmlEscaped(value))
            .append("</")
            .append(name)
            .append(">\n");
    writeBytes(conf() / "ParGen.xml", document("Par_Gen", body));
}

void ImageTest::writeBacnet(const std::vector<std::string>& readRows,
                            const std::vector<std::string>& writeRows) {
    writeBytes(conf() / "SNMP_BACnet_SetAccess.xml",
               document("BACnet_to_Modbus", section("BACnet_in_Read", readRows) +
                                                section("BACnet_in_Write", writeRows)));
}

void ImageTest::writeBacnet(std::initializer_list<BacnetRow> readRows,
                            std::initializer_list<BacnetRow> writeRows) {
    std::vector<std::string> read, write;
    for (const BacnetRow& r : readRows) read.push_back(xml(r));
    for (const BacnetRow& r : writeRows) write.push_back(xml(r));
    // The two vectors select the other overload, which does the writing.
    writeBacnet(read, write);
}

void ImageTest::writeSnmp(const std::vector<std::string>& readRows,
                          const std::vector<std::string>& writeRows) {
    writeBytes(conf() / "SNMP_Trap.xml",
               document("SNMP_Trap", section("SNMP_Trap_Read", readRows) +
                                         section("SNMP_Trap_Write", writeRows)));
}

void ImageTest::clearConfiguration() {
    // Removing a file that isn't there is no error, so this also works on a fresh folder.
    for (const char* name : {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"})
        std::filesystem::remove(conf() / name);
    std::filesystem::remove_all(conf() / "bin");
}

void ImageTest::build() {
    const Outcome r = tryBuild();
    // An ASSERT leaves only this function. The calling test runs on after a failed build, and the
    // readers below then report the missing bytes.
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(builder.imageLength(), 94208u);
}

Outcome ImageTest::tryBuild() { return builder.build(configuration()); }

std::uint32_t ImageTest::u8(std::size_t offset) const {
    const auto image = builder.image();
    if (offset >= image.size()) {
        ADD_FAILURE() << "no image byte at " << offset;
        return 0;
    }
    return image[offset];
}

// The shift binds tighter than the OR: bytes 0x10, 0x27 give 0x10 | 0x2700 = 0x2710, which is
// 10000.
std::uint32_t ImageTest::u16(std::size_t offset) const { return u8(offset) | u8(offset + 1) << 8; }

std::uint32_t ImageTest::u32(std::size_t offset) const {
    // Low half first: bytes 0x51, 0x0E, 0, 0 give 3665.
    return u16(offset) | u16(offset + 2) << 16;
}

std::string ImageTest::bytes(std::size_t offset, std::size_t count) const {
    const auto image = builder.image();
    if (offset + count > image.size()) {
        ADD_FAILURE() << "no image bytes at " << offset << " + " << count;
        return {};
    }
    // The explicit count keeps zero bytes, at which a plain C string would end.
    return std::string(reinterpret_cast<const char*>(image.data()) + offset, count);
}

std::string ImageTest::field(std::string_view text, std::size_t width) {
    std::string out(text);
    // Pads "ab" to "ab\0\0" for width 4, but also cuts text longer than the width.
    out.resize(width, '\0');
    return out;
}

} // namespace lintara::test
