/*
 * Tests how the communication settings record is read from and written to ParGen.xml, how it is
 * validated, and which faults a stored file is reported to have. Cases mostly start from the
 * default record and change a few fields, so an expected value states just what differs. Reading,
 * validation and stored-file faults run from parameter tables, while writing is checked against
 * literal bytes and by reading the file back. The pair kShuffled and shuffledValues() gives one
 * file text and the record it must produce, so a new field has to be added to both. Files are
 * written below temporary directories.
 */
#include "core/parameters/CommunicationSettings.h"
#include "core/common/Xml.h"

#include "core/parameters/SnmpChoices.h"

#include "support/TempDir.h"

#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lintara {

// Lets failures show the whole record.
void PrintTo(const CommunicationSettings& r, std::ostream* os) {
    // Texts are printed in quotes so that an empty string or a leading or trailing blank shows up
    // in a failure message. The flags further down are streamed as bare digits, so all five
    // switched on read as "flags 11111".
    const auto q = [&](const std::string& s) { *os << '"' << s << "\" "; };
    *os << "{IP ";
    for (const auto& s : r.ipAddress) q(s);
    *os << "SM ";
    for (const auto& s : r.subnetMask) q(s);
    *os << "GAT ";
    for (const auto& s : r.gateway) q(s);
    *os << "flags " << r.gatewayEnabled << r.longDescriptionsIp << r.longDescriptionsMstp
        << r.bbmdEnabled << r.foreignDeviceEnabled << " port ";
    // The list holds pointers, so the strings are not copied into it. Print order matters for
    // reading a failure: port, device name, device instance, without labels of their own.
    for (const auto* s : {&r.udpPort, &r.deviceName, &r.deviceInstance}) q(*s);
    *os << "type " << r.bacnetMode << " baud " << r.mstpBaudRate << " parity " << r.mstpParity
        << " mstp ";
    // Same unlabelled style: MAC address, device name, maximum master, maximum info frames, device
    // instance, network number. The values in shuffledValues() differ from one another, which
    // makes a swapped pair visible here.
    for (const auto* s : {&r.mstpMacAddress, &r.mstpDeviceName, &r.mstpMaxMaster,
                          &r.mstpMaxInfoFrames, &r.mstpDeviceInstance, &r.mstpNetworkNumber})
        q(*s);
    *os << "snmp ";
    for (const auto* s : {&r.snmpStationName, &r.snmpContact, &r.snmpLocation, &r.snmpUser,
                          &r.authPassphrase, &r.privPassphrase})
        q(*s);
    *os << "versions " << r.snmpV1 << r.snmpV2c << r.snmpV3 << " choices " << r.securityLevel
        << r.authMode << r.privMode << '}';
}

namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::treeOf;
using test::writeBytes;
using ::testing::HasSubstr;

// Fixes the record type so that a case passes just a lambda with its changes. Fields the lambda
// does not touch keep their defaults, so a test that relies on a default must change when that
// default does.
template <typename Change>
CommunicationSettings defaultsWith(Change change) {
    // The explicit test:: is needed. An unqualified call would name this template itself and take
    // the record type as Change, which the lambda cannot be converted to.
    return test::defaultsWith<CommunicationSettings>(change);
}

// Puts the text in as it stands, without escaping. Cases use this to pass ready-made entities such
// as "&lt;" or a CDATA section, and a bare "<" or "&" in an argument would become markup. An empty
// text gives a start and end tag with nothing between them.
std::string el(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}
// Wraps ready-made elements in the usual root. Like el(), it does not check or escape its
// argument, so raw fragments and nested elements can be passed too.
std::string parGen(const std::string& children) { return "<Par_Gen>" + children + "</Par_Gen>"; }

// Element names and texts of the written root's children, in file order.
std::vector<std::pair<std::string, std::string>> childrenOf(const std::string& xml) {
    // With pugixml's default options comments are dropped while parsing, so the first child is the
    // root and the version comment after it is not counted. The document is local, therefore names
    // and texts are copied into strings before it goes away.
    pugi::xml_document doc;
    // A parse failure is recorded but does not stop the helper. It then returns an empty list, and
    // the caller's size assertion ends that test.
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::pair<std::string, std::string>> out;
    for (const pugi::xml_node& child : doc.first_child().children())
        out.emplace_back(child.name(), child.child_value());
    return out;
}

// ---- text-to-index routines ------------------------------------------------------------------

TEST(SnmpChoicesTest, TrimsUpperCasesAndComparesWholeWords) {
    // One table serves the three lookup routines, because they share a signature and can be called
    // through the same pointer type.
    struct Case {
        int (*routine)(std::string_view);
        const char* text;
        // Index in the routine's own list. Zero is both the first choice and the answer for
        // unknown text, so a result of 0 does not tell whether the text was recognised.
        int expected;
    };
    // Blanks, tabs and line ends are trimmed at both ends, but inner blanks count: "  auth priv  "
    // gives 2 while "Auth  Priv" with two blanks gives 0. The whole text has to match, so "SHA1"
    // and "AES128" do not pass for "SHA" and "AES". A digit is not taken as an index either: "2"
    // gives 0.
    const std::vector<Case> cases = {
        {securityLevelIndex, "NoAuth NoPriv", 0},
        {securityLevelIndex, "Auth NoPriv", 1},
        {securityLevelIndex, "Auth Priv", 2},
        {securityLevelIndex, "  auth priv  ", 2},
        {securityLevelIndex, "\tAUTH NOPRIV\r\n", 1},
        {securityLevelIndex, "Auth-Priv", 0},
        {securityLevelIndex, "Auth  Priv", 0},
        {securityLevelIndex, "AuthPriv", 0},
        {securityLevelIndex, "2", 0},
        {securityLevelIndex, "", 0},
        {authModeIndex, "SHA", 1},
        {authModeIndex, " Sha ", 1},
        {authModeIndex, "MD5", 0},
        {authModeIndex, "SHA1", 0},
        {authModeIndex, "", 0},
        {privModeIndex, "AES", 1},
        {privModeIndex, "aes", 1},
        {privModeIndex, "DES", 0},
        {privModeIndex, "AES128", 0},
        {privModeIndex, "", 0},
    };
    for (const Case& c : cases) {
        // The quotes make the blanks around a text visible when a case fails.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(c.routine(c.text), c.expected);
    }
}

// ---- reading ---------------------------------------------------------------------------------

struct ReadCase {
    // PrintTo shows this text in place of the whole parameter.
    const char* name;
    // An optional without a value and one holding an empty string are different inputs: the first
    // leaves the file out, the second would write a file of zero bytes. The empty file counts as
    // malformed and is tested with ReadMalformedParGenTest.
    std::optional<std::string> file; // no ParGen.xml when empty
    // Compared as a whole record, so a case also fails when an element changes a field it should
    // not touch.
    CommunicationSettings expected;
};

// Stands in the same namespace as ReadCase so that GoogleTest finds it by argument-dependent
// lookup. Without it a failure would show the parameter's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadParGenTest : public ::testing::TestWithParam<ReadCase> {
protected:
    // GoogleTest builds a new fixture object for each case, so cases do not share this directory
    // object and NoFile does not meet a file left by an earlier case.
    test::TempDir temp_;
};

TEST_P(ReadParGenTest, ReadsEachValueByItself) {
    const fs::path file = temp_.path() / "ParGen.xml";
    // Skipped for the case without a file, which leaves the path pointing at nothing.
    if (GetParam().file) writeBytes(file, *GetParam().file);
    const CommunicationSettingsLoad loaded = readCommunicationSettings(file);
    // The expected status follows from whether the case has a file, so rows in this table must
    // hold well-formed XML. A missing file is not treated as a broken one: it has its own status
    // and the record below is still compared, with the defaults.
    EXPECT_EQ(loaded.load.status, GetParam().file ? XmlLoadStatus::Loaded : XmlLoadStatus::Missing);
    EXPECT_EQ(loaded.record, GetParam().expected);
}

// Every value away from its default, written in an order of its own.
const std::string kShuffled =
    parGen(el("SNMP_VER3_PRIVACY_MODE", "AES") + el("SNMP_VER3_PRIVACY", "priv pass") +
           el("SNMP_VER3_AUTHORITY_MODE", "SHA") + el("SNMP_VER3_AUTHORITY", "auth pass") +
           el("SNMP_VER3_SECURITY_LEVEL", "Auth Priv") + el("SNMP_VER3_USER", "operator") +
           el("SNMP_VERSION3", "1") + el("SNMP_VERSION2", "1") + el("SNMP_VERSION1", "1") +
           el("SNMP_Location", "Hall 2") + el("SNMP_Contact", "Desk") +
           el("SNMP_Name_of_Station", "agent7") + el("BACnet_Desc_Chars_Limit", "1") +
           el("BACnet_Ser_Network", "9") + el("BACnet_Ser_DEV_IDE", "8") +
           el("BACnet_Ser_Max_Info_Frames", "7") + el("BACnet_Ser_Max_Master", "6") +
           el("BACnet_Ser_NAME_STA", "serial") + el("BACnet_Ser_ID", "5") +
           el("BACnet_Ser_Parity", "2") + el("BACnet_Ser_Baudrate", "5") + el("BACnet_Type", "1") +
           el("BACnet_EN_FDR", "1") + el("BACnet_EN_BBMD", "1") + el("BACnet_DEV_IDE", "4") +
           el("BACnet_NAME_STA", "ipname") + el("BACnet_PORT", "47809") + el("BACnet_EN_GAT", "1") +
           el("BACnet_GAT4", "254") + el("BACnet_GAT3", "3") + el("BACnet_GAT2", "2") +
           el("BACnet_GAT1", "10") + el("BACnet_SM4", "0") + el("BACnet_SM3", "0") +
           el("BACnet_SM2", "0") + el("BACnet_SM1", "254") + el("BACnet_IP4", "9") +
           el("BACnet_IP3", "8") + el("BACnet_IP2", "7") + el("BACnet_IP1", "10"));

// The record that kShuffled must read as. Its numbers are chosen to expose mix-ups: the device
// instance is 4, and the serial MAC address, maximum master, info frames, device instance and
// network number run from 5 to 9. It is also used as input for the writer and for the stored-file
// checks, where it has to be free of faults.
CommunicationSettings shuffledValues() {
    return defaultsWith([](CommunicationSettings& r) {
        r.ipAddress = {"10", "7", "8", "9"};
        r.subnetMask = {"254", "0", "0", "0"};
        r.gateway = {"10", "2", "3", "254"};
        // Five flags from four elements: BACnet_Desc_Chars_Limit sets both description flags, and
        // the other three have an element each.
        r.gatewayEnabled = r.longDescriptionsIp = r.longDescriptionsMstp = r.bbmdEnabled =
            r.foreignDeviceEnabled = true;
        r.udpPort = "47809";
        r.deviceName = "ipname";
        r.deviceInstance = "4";
        // Mode 1 is MS/TP, as mstpMode() below sets it. Together with baud rate index 5 and parity
        // index 2 this is the last entry of each list.
        r.bacnetMode = 1;
        r.mstpBaudRate = 5;
        r.mstpParity = 2;
        r.mstpMacAddress = "5";
        r.mstpDeviceName = "serial";
        r.mstpMaxMaster = "6";
        r.mstpMaxInfoFrames = "7";
        r.mstpDeviceInstance = "8";
        r.mstpNetworkNumber = "9";
        r.snmpStationName = "agent7";
        r.snmpContact = "Desk";
        r.snmpLocation = "Hall 2";
        r.snmpV1 = r.snmpV2c = r.snmpV3 = true;
        r.snmpUser = "operator";
        // "Auth Priv" in the file becomes index 2. The mode texts "SHA" and "AES" become 1 in the
        // same way, and these are the nonzero results of their lists.
        r.securityLevel = 2;
        r.authPassphrase = "auth pass";
        r.authMode = 1;
        r.privPassphrase = "priv pass";
        r.privMode = 1;
    });
}

// Puts the three list indexes into one file, so a row tests them together. The arguments are type,
// baud rate and parity, in that order, and are text because several rows pass values that are not
// numbers.
std::string indexes(const char* type, const char* baud, const char* parity) {
    return parGen(el("BACnet_Type", type) + el("BACnet_Ser_Baudrate", baud) +
                  el("BACnet_Ser_Parity", parity));
}

// Rows that expect the plain default record show input that is ignored. The accepted indexes are 0
// to 1 for the type, 0 to 5 for the baud rate and 0 to 2 for the parity; anything else falls back
// to that field's default, which is 0, 3 and 0. Blanks are not trimmed here: " 1" is refused as an
// index, while "  auth priv  " is accepted as a security level.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadParGenTest,
    ::testing::Values(
        ReadCase{"NoFile", std::nullopt, CommunicationSettings{}},
        ReadCase{"EmptyRoot", "<Par_Gen/>", CommunicationSettings{}},
        ReadCase{"OnlyTheType", parGen(el("BACnet_Type", "1")),
                 defaultsWith([](CommunicationSettings& r) { r.bacnetMode = 1; })},
        ReadCase{"EveryValueInAnyOrder", kShuffled, shuffledValues()},
        ReadCase{"IndentedWithCrLf",
                 "<Par_Gen>\r\n  <BACnet_PORT>1234</BACnet_PORT>\r\n"
                 "  <SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>\r\n</Par_Gen>\r\n"
                 "<!--SW_VERSION = 1.303-->\r\n",
                 defaultsWith([](CommunicationSettings& r) {
                     // Indentation and CR LF between elements do not reach the values, and the
                     // comment after the root is ignored.
                     r.udpPort = "1234";
                     r.authMode = 1;
                 })},
        ReadCase{"RootOfAnotherName", "<Other>" + el("BACnet_IP4", "77") + "</Other>",
                 defaultsWith([](CommunicationSettings& r) { r.ipAddress[3] = "77"; })},
        // the three list indexes
        ReadCase{"IndexesAtTheEndsOfTheirLists", indexes("1", "5", "2"),
                 defaultsWith([](CommunicationSettings& r) {
                     // The largest accepted index of each list. One more in each, "2", "6" and
                     // "3", gives the defaults in a later row.
                     r.bacnetMode = 1;
                     r.mstpBaudRate = 5;
                     r.mstpParity = 2;
                 })},
        ReadCase{"IndexesAtTheStartOfTheirLists", indexes("0", "0", "0"),
                 defaultsWith([](CommunicationSettings& r) { r.mstpBaudRate = 0; })},
        ReadCase{"LettersInIndexes", indexes("MSTP", "fast", "odd"), CommunicationSettings{}},
        ReadCase{"BlanksOrEmptyIndexes", indexes(" 1", "", "2 "), CommunicationSettings{}},
        ReadCase{"IndexesJustPastTheirLists", indexes("2", "6", "3"), CommunicationSettings{}},
        ReadCase{"IndexesFarOutside", indexes("5", "9", "-1"), CommunicationSettings{}},
        ReadCase{"NegativeIndexes", indexes("-1", "-3", "-2"), CommunicationSettings{}},
        // SNMPv3 choices go through the text-to-index routines
        ReadCase{"ChoicesInAnyCaseWithBlanks",
                 parGen(el("SNMP_VER3_SECURITY_LEVEL", "  auth priv  ") +
                        el("SNMP_VER3_AUTHORITY_MODE", "Sha") +
                        el("SNMP_VER3_PRIVACY_MODE", "aes")),
                 defaultsWith([](CommunicationSettings& r) {
                     // The three texts differ from the list entries in case, and the first also in
                     // blanks, yet give the same indexes as "Auth Priv", "SHA" and "AES".
                     r.securityLevel = 2;
                     r.authMode = 1;
                     r.privMode = 1;
                 })},
        ReadCase{"ChoicesNotInTheirLists",
                 parGen(el("SNMP_VER3_SECURITY_LEVEL", "Auth-Priv") +
                        el("SNMP_VER3_AUTHORITY_MODE", "1") + el("SNMP_VER3_PRIVACY_MODE", "")),
                 CommunicationSettings{}},
        ReadCase{"SecondSecurityLevel", parGen(el("SNMP_VER3_SECURITY_LEVEL", "AUTH NOPRIV")),
                 defaultsWith([](CommunicationSettings& r) { r.securityLevel = 1; })},
        // flags: only exactly "1" is on
        ReadCase{"FlagsOtherThanOne",
                 parGen(el("BACnet_EN_GAT", "yes") + el("BACnet_EN_BBMD", " 1") +
                        el("BACnet_EN_FDR", "") + el("SNMP_VERSION1", "01") +
                        el("SNMP_VERSION2", "1") + el("SNMP_VERSION3", "true") +
                        el("BACnet_Desc_Chars_Limit", "1 ")),
                 defaultsWith([](CommunicationSettings& r) { r.snmpV2c = true; })},
        ReadCase{"DescriptionLimitTicksBothBoxes", parGen(el("BACnet_Desc_Chars_Limit", "1")),
                 defaultsWith([](CommunicationSettings& r) {
                     // The file has one element for the limit, but the record has a flag for each
                     // mode. Reading sets both, whatever the selected mode is.
                     r.longDescriptionsIp = r.longDescriptionsMstp = true;
                 })},
        ReadCase{"DescriptionLimitAtTheSerialPlace",
                 parGen(el("BACnet_Type", "1") + el("BACnet_Ser_Network", "1") +
                        el("BACnet_Desc_Chars_Limit", "1")),
                 defaultsWith([](CommunicationSettings& r) {
                     // Here the element comes after BACnet_Ser_Network, where the writer puts it
                     // in MS/TP mode. The result is the same as at the other place, because the
                     // reader goes by name and not by position.
                     r.bacnetMode = 1;
                     r.longDescriptionsIp = r.longDescriptionsMstp = true;
                 })},
        // texts are taken verbatim; empty is a value, missing is the default
        ReadCase{"EmptyTexts",
                 parGen("<BACnet_IP1></BACnet_IP1><BACnet_PORT/>" + el("SNMP_Name_of_Station", "")),
                 defaultsWith([](CommunicationSettings& r) {
                     // Both spellings of an empty element give an empty string: the long form for
                     // the first octet and the self-closing form for the port. The defaults "192"
                     // and "47808" would be wrong here, since they stand for an absent element.
                     r.ipAddress[0] = "";
                     r.udpPort = "";
                     r.snmpStationName = "";
                 })},
        ReadCase{"TextsKeptAsWritten",
                 parGen(el("BACnet_PORT", " 47808 ") + el("BACnet_SM2", "abc") +
                        el("BACnet_Ser_ID", "500") + el("BACnet_NAME_STA", "&lt;&amp;&gt;") +
                        el("SNMP_Location", "Geb\xC3\xA4ude S\xC3\xBC"
                                            "d") +
                        el("SNMP_VER3_AUTHORITY", "<![CDATA[a<b]]>")),
                 defaultsWith([](CommunicationSettings& r) {
                     // The reader does not judge text fields. Blanks, letters in a mask octet and
                     // a MAC address of 500 arrive unchanged, and it is left to
                     // findCommunicationFault() to reject them.
                     r.udpPort = " 47808 ";
                     r.subnetMask[1] = "abc";
                     r.mstpMacAddress = "500";
                     // Entities are decoded, so the escaped text in the file comes back as three
                     // plain characters.
                     r.deviceName = "<&>";
                     // The literal is split because a hex escape takes in as many hex digits as
                     // follow it. Without the gap, the "d" would become part of \xBC.
                     r.snmpLocation = "Geb\xC3\xA4ude S\xC3\xBC"
                                      "d";
                     // A CDATA section counts as text, and its markup characters are taken
                     // literally.
                     r.authPassphrase = "a<b";
                 })},
        // an element that is not a single text keeps that value's default, and only that one
        ReadCase{"ElementsHoldingElements",
                 parGen("<BACnet_PORT><v>1</v></BACnet_PORT><BACnet_Type><x>1</x></BACnet_Type>"
                        "<BACnet_EN_GAT><b>1</b></BACnet_EN_GAT>"
                        "<SNMP_VER3_PRIVACY_MODE>AES<x/></SNMP_VER3_PRIVACY_MODE>"
                        "<BACnet_Desc_Chars_Limit>1<!--c--></BACnet_Desc_Chars_Limit>" +
                        el("BACnet_DEV_IDE", "42")),
                 defaultsWith([](CommunicationSettings& r) { r.deviceInstance = "42"; })},
        ReadCase{"FirstOfTwoElementsWins",
                 parGen(el("BACnet_IP1", "10") + el("BACnet_IP1", "11") + el("BACnet_Type", "1") +
                        el("BACnet_Type", "0")),
                 defaultsWith([](CommunicationSettings& r) {
                     // The later duplicates hold "11" and "0". Taking the last one would give a
                     // different address and turn the mode back to 0.
                     r.ipAddress[0] = "10";
                     r.bacnetMode = 1;
                 })},
        ReadCase{"NamesComparedWithCase",
                 parGen(el("bacnet_type", "1") + el("BACNET_PORT", "1") + el("SNMP_Version1", "1")),
                 CommunicationSettings{}},
        ReadCase{"ElementsBelowTheRootOnly",
                 parGen("<Group>" + el("BACnet_Type", "1") + el("BACnet_PORT", "1") + "</Group>"),
                 CommunicationSettings{}},
        // the root is the first element, whatever stands ahead of it
        ReadCase{"DeclarationAheadOfTheRoot",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kShuffled, shuffledValues()},
        ReadCase{"CommentAheadOfTheRoot", "<!--SW_VERSION = 1.303-->\n" + kShuffled,
                 shuffledValues()},
        ReadCase{"DoctypeAndProcessingInstructionAheadOfTheRoot",
                 "<!DOCTYPE Par_Gen>\n<?style x?>\n" + kShuffled, shuffledValues()},
        // an entity declared in the document type is not expanded
        ReadCase{"DeclaredEntityNotExpanded",
                 "<!DOCTYPE Par_Gen [<!ENTITY who \"Someone Else\">]>" +
                     parGen(el("SNMP_Contact", "&who;")),
                 defaultsWith([](CommunicationSettings& r) { r.snmpContact = "&who;"; })}),
    test::kOwnName);

class ReadMalformedParGenTest : public test::TempDirTest {};

TEST_F(ReadMalformedParGenTest, GivesDefaultsAndAMessageNamingTheFile) {
    // Three ways to fail: a root that is not closed, a file of zero bytes, and text without an
    // element. The zero-byte file differs from a missing one, which is reported as Missing.
    for (const char* bytes : {"<Par_Gen><BACnet_Type>1</BACnet_Type>", "", "BACnet_Type=1"}) {
        SCOPED_TRACE(bytes);
        const fs::path file = dir() / "ParGen.xml";
        // The same path is written in each round, so the bytes of the previous round must be
        // replaced completely.
        writeBytes(file, bytes);
        const CommunicationSettingsLoad loaded = readCommunicationSettings(file);
        EXPECT_EQ(loaded.load.status, XmlLoadStatus::Malformed);
        EXPECT_THAT(loaded.load.message, HasSubstr(file.string()));
        // The first input contains a readable BACnet_Type of 1 before the error. Expecting the
        // defaults shows that values from a half-parsed file are not kept.
        EXPECT_EQ(loaded.record, CommunicationSettings{});
    }
}

// ---- writing ---------------------------------------------------------------------------------

// Written by hand from the element order and the defaults.
const char* const kDefaultFile =
    "<Par_Gen>\n"
    "  <BACnet_IP1>192</BACnet_IP1>\n"
    "  <BACnet_IP2>168</BACnet_IP2>\n"
    "  <BACnet_IP3>0</BACnet_IP3>\n"
    "  <BACnet_IP4>5</BACnet_IP4>\n"
    "  <BACnet_SM1>255</BACnet_SM1>\n"
    "  <BACnet_SM2>255</BACnet_SM2>\n"
    "  <BACnet_SM3>255</BACnet_SM3>\n"
    "  <BACnet_SM4>0</BACnet_SM4>\n"
    "  <BACnet_GAT1>192</BACnet_GAT1>\n"
    "  <BACnet_GAT2>168</BACnet_GAT2>\n"
    "  <BACnet_GAT3>0</BACnet_GAT3>\n"
    "  <BACnet_GAT4>1</BACnet_GAT4>\n"
    "  <BACnet_EN_GAT>0</BACnet_EN_GAT>\n"
    "  <BACnet_PORT>47808</BACnet_PORT>\n"
    "  <BACnet_NAME_STA>devicename1</BACnet_NAME_STA>\n"
    "  <BACnet_DEV_IDE>1</BACnet_DEV_IDE>\n"
    "  <BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>\n"
    "  <BACnet_EN_BBMD>0</BACnet_EN_BBMD>\n"
    "  <BACnet_EN_FDR>0</BACnet_EN_FDR>\n"
    "  <BACnet_Type>0</BACnet_Type>\n"
    "  <BACnet_Ser_Baudrate>3</BACnet_Ser_Baudrate>\n"
    "  <BACnet_Ser_Parity>0</BACnet_Ser_Parity>\n"
    "  <BACnet_Ser_ID>0</BACnet_Ser_ID>\n"
    "  <BACnet_Ser_NAME_STA>devicename1</BACnet_Ser_NAME_STA>\n"
    "  <BACnet_Ser_Max_Master>1</BACnet_Ser_Max_Master>\n"
    "  <BACnet_Ser_Max_Info_Frames>1</BACnet_Ser_Max_Info_Frames>\n"
    "  <BACnet_Ser_DEV_IDE>1</BACnet_Ser_DEV_IDE>\n"
    "  <BACnet_Ser_Network>1</BACnet_Ser_Network>\n"
    "  <SNMP_Name_of_Station>SNMPdevice1</SNMP_Name_of_Station>\n"
    "  <SNMP_Contact></SNMP_Contact>\n"
    "  <SNMP_Location></SNMP_Location>\n"
    "  <SNMP_VERSION1>0</SNMP_VERSION1>\n"
    "  <SNMP_VERSION2>0</SNMP_VERSION2>\n"
    "  <SNMP_VERSION3>0</SNMP_VERSION3>\n"
    "  <SNMP_VER3_USER></SNMP_VER3_USER>\n"
    "  <SNMP_VER3_SECURITY_LEVEL>NoAuth NoPriv</SNMP_VER3_SECURITY_LEVEL>\n"
    "  <SNMP_VER3_AUTHORITY></SNMP_VER3_AUTHORITY>\n"
    "  <SNMP_VER3_AUTHORITY_MODE>MD5</SNMP_VER3_AUTHORITY_MODE>\n"
    "  <SNMP_VER3_PRIVACY></SNMP_VER3_PRIVACY>\n"
    "  <SNMP_VER3_PRIVACY_MODE>DES</SNMP_VER3_PRIVACY_MODE>\n"
    "</Par_Gen>\n"
    "<!--SW_VERSION = 1.303-->\n";

class WriteParGenTest : public test::TempDirTest {
protected:
    // Gives just the path. Nothing exists there until a test writes it, so the first write in a
    // test creates the file.
    fs::path file() const { return dir() / "ParGen.xml"; }
};

// Checks the text in memory before the file on disk, which separates a wrong element or value from
// a fault in storing it. The byte comparison also pins the line ends: a translation to CR LF would
// fail.
TEST_F(WriteParGenTest, TheDefaultFileIsWrittenByteForByte) {
    EXPECT_EQ(communicationSettingsXml(CommunicationSettings{}), kDefaultFile);
    const Outcome result = writeCommunicationSettings(file(), CommunicationSettings{});
    // Stops here on failure, so that the test does not go on to read a file that may not be there.
    // The message gives the reason.
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(readBytes(file()), kDefaultFile);
}

// The record has two boxes for the limit, but the file has a single element, so the selected mode
// decides which box is written and where. A reader of the file cannot recover the other box.
TEST(ParGenXmlTest, TheDescriptionLimitStandsOnceAtTheSelectedModesPlace) {
    struct Case {
        int type;
        // In each row the two boxes are opposite, so a writer that picked the wrong one would
        // produce the wrong digit. Type 0 with boxes 0 and 1 must give "0", and type 1 with the
        // same boxes must give "1".
        bool ipBox;
        bool mstpBox;
        const char* after; // the element it follows
        const char* value;
    };
    const std::vector<Case> cases = {
        {0, false, true, "BACnet_DEV_IDE", "0"},
        {0, true, false, "BACnet_DEV_IDE", "1"},
        {1, true, false, "BACnet_Ser_Network", "0"},
        {1, false, true, "BACnet_Ser_Network", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "type " << c.type << " boxes " << c.ipBox << c.mstpBox);
        const auto children =
            childrenOf(communicationSettingsXml(defaultsWith([&](CommunicationSettings& r) {
                r.bacnetMode = c.type;
                r.longDescriptionsIp = c.ipBox;
                r.longDescriptionsMstp = c.mstpBox;
            })));
        // The count is the same in both modes, because the element moves and is not added or
        // dropped. In mode 0 it is at index 16, after the device instance, and in mode 1 at index
        // 27, after the serial network number.
        ASSERT_EQ(children.size(), 40u);
        // Collects all positions instead of stopping at the first, so that an element written at
        // both places is noticed.
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].first == "BACnet_Desc_Chars_Limit") at.push_back(i);
        ASSERT_EQ(at.size(), 1u);
        // Guards the subtraction below. The index is unsigned, so 0 minus 1 would wrap round to a
        // huge number and read outside the vector.
        ASSERT_GT(at[0], 0u);
        EXPECT_EQ(children[at[0] - 1].first, c.after);
        EXPECT_EQ(children[at[0]].second, c.value);
    }
}

// The texts are deliberately unusual and partly invalid. Neither the writer nor the reader may
// check, trim or normalise them, otherwise a user's input would change just by being stored.
TEST_F(WriteParGenTest, EveryValueSurvivesARoundTrip) {
    const auto changedEverywhere = [](int type, bool descLimit) {
        return defaultsWith([&](CommunicationSettings& r) {
            // Replaces the whole record, so it has to come before the single changes below. It
            // leaves the fields not named here with values other than their defaults.
            r = shuffledValues();
            r.bacnetMode = type;
            // Both boxes must have the same value. The file holds just one of them and the reader
            // copies it to both, so a record with different boxes could not come back equal.
            r.longDescriptionsIp = r.longDescriptionsMstp = descLimit;
            // Blanks, letters, an empty string, signs and numbers above 255 would be lost or
            // altered if the octets passed through a numeric conversion on the way.
            r.ipAddress = {" 10", "abc", "", "300"};
            r.subnetMask = {"255 ", "+1", "-0", "0x1F"};
            r.gateway = {"999", "1.5", "\xC3\xA4", "2"};
            // Markup characters must be escaped when written and decoded when read. Written raw,
            // this port would break the document.
            r.udpPort = "<&>";
            // Blanks at both ends and the double blanks must survive, so neither side may trim the
            // text.
            r.deviceName = "  padded name  ";
            // Split after \xBC for the same reason as in the reading table: the "d" would be taken
            // as another hex digit. The quotes of both kinds check that text content does not get
            // confused by them.
            r.mstpDeviceName = "Geb\xC3\xA4ude \"S\xC3\xBC"
                               "d\" 'x'";
            // Looks like the end of a CDATA section followed by a comment. Read back as plain
            // text, it shows that the content cannot close or open markup.
            r.snmpContact = "]]> <!-- no -->";
            r.snmpUser = "\xE2\x82\xAC user";
            r.authPassphrase = "p&ss<word>";
            r.privPassphrase = " secret ";
        });
    };
    const std::vector<CommunicationSettings> records = {
        changedEverywhere(1, true),
        changedEverywhere(0, true),
        defaultsWith([](CommunicationSettings& r) {
            // The third record covers what the first two leave out: middle indexes instead of the
            // last ones, and a single SNMP version switched on. With all three versions on,
            // swapped version flags would go unnoticed.
            r.mstpBaudRate = 1;
            r.mstpParity = 1;
            r.securityLevel = 1;
            r.snmpV1 = true;
        }),
    };
    for (const CommunicationSettings& r : records) {
        SCOPED_TRACE(::testing::PrintToString(r));
        // All records go to the same path, so from the second round on this also replaces an
        // existing file.
        const Outcome result = writeCommunicationSettings(file(), r);
        ASSERT_TRUE(result.ok) << result.message;
        const CommunicationSettingsLoad loaded = readCommunicationSettings(file());
        EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
        EXPECT_EQ(loaded.record, r);
    }
}

#ifndef _WIN32
TEST_F(WriteParGenTest, OnlyTheOwnerMayReadTheFile) {
    // Read and write for the owner and nothing else. The tests compare for equality, so an extra
    // bit for group or others fails.
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    ASSERT_TRUE(writeCommunicationSettings(file(), CommunicationSettings{}).ok);
    EXPECT_EQ(fs::status(file()).permissions(), ownerOnly);

    // Widens the rights by hand, so the second write meets a file that others can read. The write
    // must narrow them again and not take them over, because the file holds the pass phrases.
    fs::permissions(file(), ownerOnly | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(writeCommunicationSettings(file(), CommunicationSettings{}).ok);
    EXPECT_EQ(fs::status(file()).permissions(), ownerOnly) << "old rights kept";
}
#endif

TEST_F(WriteParGenTest, AnExistingFileIsReplacedWhole) {
    // The old content is longer than the new text. Overwriting in place without shortening the
    // file would leave a tail of "x", which the byte comparison below would find.
    writeBytes(file(), std::string(5000, 'x'));
    const CommunicationSettings r = shuffledValues();
    ASSERT_TRUE(writeCommunicationSettings(file(), r).ok);
    EXPECT_EQ(readBytes(file()), communicationSettingsXml(r));
    // Lists the whole directory, so a leftover working file under another name is found as well.
    EXPECT_EQ(treeOf(dir()), std::set<std::string>{"ParGen.xml"}) << "temporary file left";
}

// The writer must report the missing folder and not create it. The empty directory at the end
// shows that neither the folder nor a partial file was left, and the message has to contain the
// target path so the user can tell which file failed.
TEST_F(WriteParGenTest, AWriteIntoAMissingFolderFailsAndLeavesNothing) {
    const fs::path target = dir() / "missing" / "ParGen.xml";
    const Outcome result = writeCommunicationSettings(target, CommunicationSettings{});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr(target.string()));
    EXPECT_TRUE(treeOf(dir()).empty());
}

// ---- validation ------------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    CommunicationSettings record;
    // No value means that the record passes. Otherwise this is the text entry for the first
    // failing check, and each octet has an entry of its own.
    std::optional<TextId> expected;
};

// Keeps the failure output to the case name. The table has many rows, and a full record for each
// would hide it.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

template <typename Change>
CommunicationSettings ipMode(Change change) {
    // Mode 0 is the default, so nothing needs to be set. The wrapper makes the mode visible in the
    // table.
    return defaultsWith(change);
}
template <typename Change>
CommunicationSettings mstpMode(Change change) {
    return defaultsWith([&](CommunicationSettings& r) {
        // The mode is set first and the change applied after it, so a case could still override
        // the mode.
        r.bacnetMode = 1;
        change(r);
    });
}
// For the rows that test the unchanged defaults of a mode, since ipMode() and mstpMode() need
// something to call.
const auto kKeep = [](CommunicationSettings&) {};
// Every field that no check of either mode looks at, filled with rubbish.
const auto kRubbishUnchecked = [](CommunicationSettings& r) {
    // Empty names and SNMP texts are accepted in both modes.
    r.deviceName = r.mstpDeviceName = r.snmpStationName = r.snmpContact = r.snmpLocation = "";
    // SNMPv3 off: its user and pass phrases are not used.
    r.snmpUser = "";
    // One character is too short for a pass phrase, which needs eight when it is used. The length
    // counts characters and not bytes: in a later row seven umlauts take 14 bytes in UTF-8 and are
    // still refused.
    r.authPassphrase = r.privPassphrase = "x";
    r.snmpV3 = false;
    // This level would need the user and both pass phrases if SNMPv3 were on. It shows that the
    // version flag is looked at before the level.
    r.securityLevel = 2;
};

// Needs no directory, because the check depends on the record alone. The subnet rows judge the
// address by its host bits. With mask octet 252, a last octet of 4 has host bits 00 and is the
// network address, while 6 has 10 and is a host. With 254 or 255 in the last octet too few host
// bits remain for this rule, so both addresses of a pair, or a single address, are accepted.
class FindCommunicationFaultTest : public ::testing::TestWithParam<CheckCase> {};

// Number fields are texts and must be a whole number from end to end. "+5" and "0005" pass as 5,
// but " 5", "5 ", "5.0", "1a" and the empty text are refused. A number too large for 64 bits gives
// the range fault like any other that is too big.
TEST_P(FindCommunicationFaultTest, GivesTheFirstFailingChecksEntry) {
    EXPECT_EQ(findCommunicationFault(GetParam().record), GetParam().expected);
}

// clang-format off
#define SET(field, value) [](CommunicationSettings& r) { r.field = value; }
// SET fits single assignments. The preprocessor splits macro arguments at commas even inside
// braces, so rows that assign a list write their lambda out. The port rows show a gap within 0 to
// 65535: 10000 and 10001 are refused, while 9999 and 10002 pass. The comparison is numeric, so
// "+10000" is refused too.
INSTANTIATE_TEST_SUITE_P(
    Fields, FindCommunicationFaultTest,
    ::testing::Values(
        CheckCase{"IpDefaults", ipMode(kKeep), std::nullopt},
        CheckCase{"MstpDefaults", mstpMode(kKeep), std::nullopt},
        CheckCase{"IpUncheckedFields", ipMode(kRubbishUnchecked), std::nullopt},
        CheckCase{"MstpUncheckedFields", mstpMode(kRubbishUnchecked), std::nullopt},
        // octets, each with its own entry, in both modes
        CheckCase{"IpOctetBounds", ipMode([](CommunicationSettings& r) {
                      r.ipAddress = {"0", "255", "0", "255"};
                      // Needed together with the address above: with the default mask, a last
                      // octet of 255 would be the broadcast address and the case would fail for
                      // another reason.
                      r.subnetMask = {"255", "0", "0", "0"};
                  }), std::nullopt},
        CheckCase{"Ip1Negative", ipMode(SET(ipAddress[0], "-1")), TextId::IpAddress1Range},
        CheckCase{"Ip2", ipMode(SET(ipAddress[1], "256")), TextId::IpAddress2Range},
        CheckCase{"Ip3", ipMode(SET(ipAddress[2], "256")), TextId::IpAddress3Range},
        CheckCase{"Ip4", ipMode(SET(ipAddress[3], "256")), TextId::IpAddress4Range},
        CheckCase{"Sm1", ipMode(SET(subnetMask[0], "256")), TextId::SubnetMask1Range},
        CheckCase{"Sm2", ipMode(SET(subnetMask[1], "256")), TextId::SubnetMask2Range},
        CheckCase{"Sm3", ipMode(SET(subnetMask[2], "256")), TextId::SubnetMask3Range},
        CheckCase{"Sm4", ipMode(SET(subnetMask[3], "256")), TextId::SubnetMask4Range},
        CheckCase{"Ip1Empty", ipMode(SET(ipAddress[0], "")), TextId::IpAddress1Range},
        CheckCase{"Ip1Letters", ipMode(SET(ipAddress[0], "1a")), TextId::IpAddress1Range},
        CheckCase{"Ip1LeadingBlank", ipMode(SET(ipAddress[0], " 5")), TextId::IpAddress1Range},
        CheckCase{"Ip1TrailingBlank", ipMode(SET(ipAddress[0], "5 ")), TextId::IpAddress1Range},
        CheckCase{"Ip1Decimal", ipMode(SET(ipAddress[0], "5.0")), TextId::IpAddress1Range},
        CheckCase{"Ip1WithPlusSign", ipMode(SET(ipAddress[0], "+5")), std::nullopt},
        CheckCase{"Ip1LeadingZeros", ipMode(SET(ipAddress[0], "0005")), std::nullopt},
        CheckCase{"GatewayOffIgnored", ipMode([](CommunicationSettings& r) {
                      // Would fail in all four octets if the gateway were switched on. The flag is
                      // off by default.
                      r.gateway = {"999", "999", "x", ""};
                  }), std::nullopt},
        CheckCase{"Gat1", ipMode([](CommunicationSettings& r) { r.gatewayEnabled = true; r.gateway[0] = "999"; }), TextId::Gateway1Range},
        CheckCase{"Gat2", ipMode([](CommunicationSettings& r) { r.gatewayEnabled = true; r.gateway[1] = "256"; }), TextId::Gateway2Range},
        CheckCase{"Gat3", ipMode([](CommunicationSettings& r) { r.gatewayEnabled = true; r.gateway[2] = "-1"; }), TextId::Gateway3Range},
        CheckCase{"Gat4", ipMode([](CommunicationSettings& r) { r.gatewayEnabled = true; r.gateway[3] = ""; }), TextId::Gateway4Range},
        CheckCase{"GatewayOnBounds", ipMode([](CommunicationSettings& r) {
                      r.gatewayEnabled = true;
                      r.gateway = {"0", "255", "0", "255"};
                  }), std::nullopt},
        // the mask and the device's address as a whole, in both modes
        CheckCase{"MaskNotContiguous", ipMode([](CommunicationSettings& r) { r.subnetMask = {"255", "0", "255", "0"}; }), TextId::SubnetMaskNotContiguous},
        CheckCase{"MaskWithAHoleInAnOctet", ipMode(SET(subnetMask[2], "253")), TextId::SubnetMaskNotContiguous},
        CheckCase{"MaskWithABitAfterTheHostPart", ipMode(SET(subnetMask[3], "1")), TextId::SubnetMaskNotContiguous},
        CheckCase{"MstpMaskNotContiguous", mstpMode(SET(subnetMask[1], "0")), TextId::SubnetMaskNotContiguous},
        CheckCase{"MaskOf23Bits", ipMode(SET(subnetMask[2], "254")), std::nullopt},
        CheckCase{"MaskOfNoBits", ipMode([](CommunicationSettings& r) { r.subnetMask = {"0", "0", "0", "0"}; }), std::nullopt},
        CheckCase{"IpIsTheNetworkAddress", ipMode(SET(ipAddress[3], "0")), TextId::IpAddressNotAHost},
        CheckCase{"IpIsTheBroadcastAddress", ipMode(SET(ipAddress[3], "255")), TextId::IpAddressNotAHost},
        CheckCase{"MstpIpIsTheNetworkAddress", mstpMode(SET(ipAddress[3], "0")), TextId::IpAddressNotAHost},
        CheckCase{"IpIsTheBroadcastAddressOfA23", ipMode([](CommunicationSettings& r) {
                      r.subnetMask[2] = "254";
                      r.ipAddress[2] = "1";
                      r.ipAddress[3] = "255";
                  }), TextId::IpAddressNotAHost},
        CheckCase{"IpEndingIn0InsideA23", ipMode([](CommunicationSettings& r) {
                      r.subnetMask[2] = "254";
                      r.ipAddress[2] = "1";
                      r.ipAddress[3] = "0";
                  }), std::nullopt},
        CheckCase{"IpIsTheNetworkAddressOfA30", ipMode([](CommunicationSettings& r) { r.subnetMask[3] = "252"; r.ipAddress[3] = "4"; }), TextId::IpAddressNotAHost},
        CheckCase{"IpIsAHostOfA30", ipMode([](CommunicationSettings& r) { r.subnetMask[3] = "252"; r.ipAddress[3] = "6"; }), std::nullopt},
        CheckCase{"EitherAddressOfA31", ipMode([](CommunicationSettings& r) { r.subnetMask[3] = "254"; r.ipAddress[3] = "4"; }), std::nullopt},
        CheckCase{"OtherAddressOfA31", ipMode([](CommunicationSettings& r) { r.subnetMask[3] = "254"; r.ipAddress[3] = "5"; }), std::nullopt},
        CheckCase{"AnyAddressOfA32", ipMode([](CommunicationSettings& r) { r.subnetMask[3] = "255"; r.ipAddress[3] = "0"; }), std::nullopt},
        CheckCase{"MaskOctetFaultBeforeTheWhole", ipMode([](CommunicationSettings& r) { r.subnetMask[1] = "x"; r.subnetMask[2] = "0"; }), TextId::SubnetMask2Range},
        // SNMPv3: the user and the pass phrases its security level uses
        CheckCase{"V3AuthWithoutUser", ipMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 1; r.snmpUser = ""; r.authPassphrase = "12345678"; }), TextId::SnmpUserEmpty},
        CheckCase{"V3AuthSevenCharacters", ipMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 1; r.snmpUser = "u"; r.authPassphrase = "1234567"; }), TextId::AuthPassphraseTooShort},
        CheckCase{"V3AuthEightCharactersNoPrivacyNeeded", ipMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 1; r.snmpUser = "u"; r.authPassphrase = "12345678"; r.privPassphrase = ""; }), std::nullopt},
        CheckCase{"V3AuthCountsCharactersNotBytes", ipMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 1; r.snmpUser = "u"; r.authPassphrase = "\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4"; }), TextId::AuthPassphraseTooShort},
        CheckCase{"V3PrivSevenCharacters", ipMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 2; r.snmpUser = "u"; r.authPassphrase = "12345678"; r.privPassphrase = "1234567"; }), TextId::PrivPassphraseTooShort},
        CheckCase{"V3PrivEightCharacters", ipMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 2; r.snmpUser = "u"; r.authPassphrase = "12345678"; r.privPassphrase = "12345678"; }), std::nullopt},
        CheckCase{"MstpV3PrivEmpty", mstpMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 2; r.snmpUser = "u"; r.authPassphrase = "12345678"; r.privPassphrase = ""; }), TextId::PrivPassphraseTooShort},
        CheckCase{"V3WithoutAuthUsesNoUserOrPassphrase", ipMode([](CommunicationSettings& r) { r.snmpV3 = true; r.securityLevel = 0; r.snmpUser = ""; r.authPassphrase = r.privPassphrase = "x"; }), std::nullopt},
        // port
        CheckCase{"Port0", ipMode(SET(udpPort, "0")), std::nullopt},
        CheckCase{"Port9999", ipMode(SET(udpPort, "9999")), std::nullopt},
        CheckCase{"Port10000", ipMode(SET(udpPort, "10000")), TextId::PortRange},
        CheckCase{"Port10001", ipMode(SET(udpPort, "10001")), TextId::PortRange},
        CheckCase{"Port10000WithSign", ipMode(SET(udpPort, "+10000")), TextId::PortRange},
        CheckCase{"Port10002", ipMode(SET(udpPort, "10002")), std::nullopt},
        CheckCase{"Port65535", ipMode(SET(udpPort, "65535")), std::nullopt},
        CheckCase{"Port65536", ipMode(SET(udpPort, "65536")), TextId::PortRange},
        CheckCase{"PortNegative", ipMode(SET(udpPort, "-1")), TextId::PortRange},
        CheckCase{"PortEmpty", ipMode(SET(udpPort, "")), TextId::PortRange},
        CheckCase{"PortBeyond64Bits", ipMode(SET(udpPort, "99999999999999999999")), TextId::PortRange},
        // device identifier
        CheckCase{"DevIde0", ipMode(SET(deviceInstance, "0")), std::nullopt},
        CheckCase{"DevIdeMax", ipMode(SET(deviceInstance, "4194303")), std::nullopt},
        CheckCase{"DevIdeTooBig", ipMode(SET(deviceInstance, "4194304")), TextId::DeviceIdentifierRange},
        CheckCase{"DevIdeNegative", ipMode(SET(deviceInstance, "-1")), TextId::DeviceIdentifierRange},
        // the MS/TP fields are not checked in BACnet/IP mode
        CheckCase{"IpModeIgnoresMstp", ipMode([](CommunicationSettings& r) {
                      // Five values that would each be a fault in MS/TP mode. The selected mode
                      // decides which group of fields is looked at.
                      r.mstpMacAddress = "500";
                      r.mstpMaxMaster = "0";
                      r.mstpMaxInfoFrames = "101";
                      r.mstpDeviceInstance = "x";
                      r.mstpNetworkNumber = "";
                  }), std::nullopt},
        // only the first wrong field counts
        CheckCase{"IpFirstOfTwoOctets", ipMode([](CommunicationSettings& r) {
                      // The later field is set first, so the result cannot come from the order of
                      // the assignments. The four address octets are checked before those of the
                      // mask.
                      r.subnetMask[3] = "256";
                      r.ipAddress[2] = "256";
                  }), TextId::IpAddress3Range},
        CheckCase{"IpOctetBeforePort", ipMode([](CommunicationSettings& r) {
                      // Both fields are wrong, and the mask octet is reported because octets come
                      // before the port in this mode.
                      r.udpPort = "10000";
                      r.subnetMask[0] = "x";
                  }), TextId::SubnetMask1Range},
        CheckCase{"IpPortBeforeDevIde", ipMode([](CommunicationSettings& r) {
                      r.deviceInstance = "";
                      r.udpPort = "";
                  }), TextId::PortRange},
        // BACnet MS/TP
        CheckCase{"Mac0", mstpMode(SET(mstpMacAddress, "0")), std::nullopt},
        CheckCase{"Mac127", mstpMode(SET(mstpMacAddress, "127")), std::nullopt},
        CheckCase{"Mac128", mstpMode(SET(mstpMacAddress, "128")), TextId::MacAddressRange},
        CheckCase{"Mac500", mstpMode(SET(mstpMacAddress, "500")), TextId::MacAddressRange},
        CheckCase{"MacNegative", mstpMode(SET(mstpMacAddress, "-1")), TextId::MacAddressRange},
        CheckCase{"MaxMaster0", mstpMode(SET(mstpMaxMaster, "0")), TextId::MaxMasterRange},
        CheckCase{"MaxMaster127", mstpMode(SET(mstpMaxMaster, "127")), std::nullopt},
        CheckCase{"MaxMaster128", mstpMode(SET(mstpMaxMaster, "128")), TextId::MaxMasterRange},
        CheckCase{"MaxInfoFrames0", mstpMode(SET(mstpMaxInfoFrames, "0")), TextId::MaxInfoFramesRange},
        CheckCase{"MaxInfoFrames100", mstpMode(SET(mstpMaxInfoFrames, "100")), std::nullopt},
        CheckCase{"MaxInfoFrames101", mstpMode(SET(mstpMaxInfoFrames, "101")), TextId::MaxInfoFramesRange},
        CheckCase{"Instance0", mstpMode(SET(mstpDeviceInstance, "0")), std::nullopt},
        CheckCase{"InstanceMax", mstpMode(SET(mstpDeviceInstance, "4194303")), std::nullopt},
        CheckCase{"InstanceTooBig", mstpMode(SET(mstpDeviceInstance, "4194304")), TextId::DeviceInstanceRange},
        CheckCase{"Network0", mstpMode(SET(mstpNetworkNumber, "0")), TextId::NetworkRange},
        CheckCase{"Network65534", mstpMode(SET(mstpNetworkNumber, "65534")), std::nullopt},
        CheckCase{"Network65535", mstpMode(SET(mstpNetworkNumber, "65535")), TextId::NetworkRange},
        CheckCase{"NetworkLetters", mstpMode(SET(mstpNetworkNumber, "one")), TextId::NetworkRange},
        // the BACnet/IP-only fields are not checked in MS/TP mode
        CheckCase{"MstpModeIgnoresIpOnly", mstpMode([](CommunicationSettings& r) {
                      // Each of these is refused in BACnet/IP mode by the port and device
                      // identifier rows above.
                      r.udpPort = "10000";
                      r.deviceInstance = "4194304";
                  }), std::nullopt},
        // the device stores the octets as bytes in MS/TP mode too
        CheckCase{"MstpIp1", mstpMode(SET(ipAddress[0], "300")), TextId::IpAddress1Range},
        CheckCase{"MstpIp4", mstpMode(SET(ipAddress[3], " 5")), TextId::IpAddress4Range},
        CheckCase{"MstpSm4", mstpMode(SET(subnetMask[3], "256")), TextId::SubnetMask4Range},
        CheckCase{"MstpGatewayOffIgnored", mstpMode(SET(gateway[0], "999")), std::nullopt},
        CheckCase{"MstpGat1", mstpMode([](CommunicationSettings& r) { r.gatewayEnabled = true; r.gateway[0] = "999"; }), TextId::Gateway1Range},
        CheckCase{"MstpGat4", mstpMode([](CommunicationSettings& r) { r.gatewayEnabled = true; r.gateway[3] = "x"; }), TextId::Gateway4Range},
        // only the first wrong field counts; the MS/TP fields come before the octets
        CheckCase{"MstpFieldBeforeOctet", mstpMode([](CommunicationSettings& r) {
                      // In this mode the order is turned round: an octet fault waits until the
                      // serial fields have passed.
                      r.ipAddress[0] = "300";
                      r.mstpMaxMaster = "0";
                  }), TextId::MaxMasterRange},
        CheckCase{"MstpNetworkBeforeOctet", mstpMode([](CommunicationSettings& r) {
                      // The gateway is switched on so that its octet really is a fault. The
                      // network number still comes first, although it is the last of the serial
                      // fields.
                      r.gatewayEnabled = true;
                      r.gateway[0] = "x";
                      r.mstpNetworkNumber = "0";
                  }), TextId::NetworkRange},
        CheckCase{"MstpFirstOfTwoFields", mstpMode([](CommunicationSettings& r) {
                      // The MAC address is the first serial field and the network number the last,
                      // so this pins the order within the group.
                      r.mstpNetworkNumber = "0";
                      r.mstpMacAddress = "128";
                  }), TextId::MacAddressRange},
        CheckCase{"MstpFirstOfTwoOctets", mstpMode([](CommunicationSettings& r) {
                      r.subnetMask[0] = "256";
                      r.ipAddress[1] = "256";
                  }), TextId::IpAddress2Range}),
    test::kOwnName);
#undef SET
// clang-format on

TEST(FindCommunicationFaultsTest, ListsEveryFailingFieldInTheEditorsOrder) {
    // The faults are set in the order gateway, device identifier, address, but must be listed as
    // address, gateway, device identifier. The list follows the checks, so the first entry is also
    // what the single-fault function returns.
    const CommunicationSettings ip = defaultsWith([](CommunicationSettings& r) {
        r.gatewayEnabled = true;
        r.gateway[3] = "256";
        r.deviceInstance = "x";
        r.ipAddress[0] = "300";
    });
    EXPECT_EQ(findCommunicationFaults(ip),
              (std::vector<TextId>{TextId::IpAddress1Range, TextId::Gateway4Range,
                                   TextId::DeviceIdentifierRange}));
    // Ties the two functions together: the single fault is the first entry of the list.
    EXPECT_EQ(findCommunicationFault(ip), TextId::IpAddress1Range);

    const CommunicationSettings mstp = defaultsWith([](CommunicationSettings& r) {
        r.bacnetMode = 1;
        r.mstpNetworkNumber = "0";
        r.mstpMacAddress = "128";
        // An empty octet is reported by its range entry alone. The mask as a whole is not judged,
        // since it has no complete set of bytes.
        r.subnetMask[1] = "";
    });
    EXPECT_EQ(findCommunicationFaults(mstp),
              (std::vector<TextId>{TextId::MacAddressRange, TextId::NetworkRange,
                                   TextId::SubnetMask2Range}));
    // The default record must pass, because the tests above build on it and report just what they
    // changed.
    EXPECT_TRUE(findCommunicationFaults(CommunicationSettings{}).empty());

    // The whole address only once its octets are bytes; every SNMPv3 fault at once.
    const CommunicationSettings whole = defaultsWith([](CommunicationSettings& r) {
        r.subnetMask[1] = "0";
        r.ipAddress[3] = "0";
        r.snmpV3 = true;
        r.securityLevel = 2;
        // The pass phrases are empty by default and level 2 needs both, so three SNMP faults are
        // listed in one go: user, authentication and privacy.
        r.snmpUser = "";
    });
    EXPECT_EQ(
        findCommunicationFaults(whole),
        (std::vector<TextId>{TextId::SubnetMaskNotContiguous, TextId::SnmpUserEmpty,
                             TextId::AuthPassphraseTooShort, TextId::PrivPassphraseTooShort}));
    const CommunicationSettings octetWrong = defaultsWith([](CommunicationSettings& r) {
        r.subnetMask[1] = "0";
        // A single octet out of range holds back both checks of the whole address. The gap in the
        // mask and the address ending in 0 are there as well, but only the octet is listed.
        r.subnetMask[3] = "256";
        r.ipAddress[3] = "0";
    });
    EXPECT_EQ(findCommunicationFaults(octetWrong), (std::vector<TextId>{TextId::SubnetMask4Range}));
}

TEST(StoredParGenTest, KeepsEveryTextAsStoredAndTheRootsName) {
    test::TempDir temp;
    const fs::path file = temp.path() / "ParGen.xml";
    // One file with four situations: text with blanks, an empty text, an element that holds
    // another element, and elements that are absent. The root has another name, which does not
    // prevent reading.
    writeBytes(file, "<Other>" + el("BACnet_Type", " 01 ") + el("SNMP_Contact", "") +
                         "<BACnet_PORT><v>1</v></BACnet_PORT></Other>");
    const CommunicationSettingsLoad loaded = readCommunicationSettings(file);
    EXPECT_EQ(loaded.stored.root, "Other");
    // The raw text is kept beside the record, which can hold just a valid index. The fault search
    // needs it to quote what the file really says.
    EXPECT_EQ(loaded.stored[pargen::BacnetType], " 01 ");
    // An empty element counts as stored, unlike the two lookups below, which have no value.
    EXPECT_EQ(loaded.stored[pargen::SnmpContact], "");
    // An element without plain text and an absent element look the same through this lookup.
    EXPECT_EQ(loaded.stored[pargen::UdpPort], std::nullopt);
    EXPECT_EQ(loaded.stored[pargen::DeviceName], std::nullopt);
}

// ---- the stored file's faults ------------------------------------------------------------------

struct StoredCase {
    const char* name;
    // The bytes of the file. Several rows take them from communicationSettingsXml(), which shows
    // that the writer's own output has no faults.
    std::string file;
    // In the order of reporting. An empty list means that the file has neither faults nor
    // warnings.
    std::vector<ParGenFault> expected;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class FindParGenFaultsTest : public ::testing::TestWithParam<StoredCase> {
protected:
    test::TempDir temp_;
};

TEST_P(FindParGenFaultsTest, FindsEveryValueTheOutputsWouldNotTakeAsStored) {
    const fs::path file = temp_.path() / "ParGen.xml";
    writeBytes(file, GetParam().file);
    // Takes the result of the load and not just the record, because the reader has already
    // replaced unusable values by defaults. For a type of "7" the record holds 0, and just the
    // stored text shows the problem.
    const std::vector<ParGenFault> faults = findParGenFaults(readCommunicationSettings(file));
    // Must stop the test on a difference, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(faults.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(faults[i].entry, GetParam().expected[i].entry);
        EXPECT_EQ(faults[i].detail, GetParam().expected[i].detail);
        // Separates a fault from a mere warning. In this table the gateway outside the subnet and
        // the maximum master below the MAC address are warnings, and the other rows leave the flag
        // unset.
        EXPECT_EQ(faults[i].warning, GetParam().expected[i].warning);
    }
}

CommunicationSettings mstpRecord() {
    return defaultsWith([](CommunicationSettings& r) { r.bacnetMode = 1; });
}

// An MS/TP file that holds every element the image reads in that mode.
std::string mstpFile(const std::string& more) {
    // Without the baud rate and the device instance, an MS/TP file gets a missing-element fault
    // for each. They are added here so that a row shows just what its own elements cause. Since
    // the first of two equal elements wins, the extra text cannot override them.
    return parGen(el("BACnet_Type", "1") + el("BACnet_Ser_Baudrate", "3") +
                  el("BACnet_Ser_DEV_IDE", "1") + more);
}

// Long enough to be cut by any of the name limits tested. The number in the expected detail is the
// excess and not the length: 300 characters over a limit of 16 give 284. In the same way 16
// characters for the SNMP station name and 17 for the location are each one too many.
const std::string k300(300, 'n');

INSTANTIATE_TEST_SUITE_P(
    Files, FindParGenFaultsTest,
    ::testing::Values(
        StoredCase{"EditorsIpDefaults", communicationSettingsXml(CommunicationSettings{}), {}},
        StoredCase{"EditorsMstpDefaults", communicationSettingsXml(mstpRecord()), {}},
        StoredCase{"EditorsFileWithEveryValueSet", communicationSettingsXml(shuffledValues()), {}},
        StoredCase{"EmptyRoot", "<Par_Gen/>", {}},
        StoredCase{"RootOfAnotherName",
                   "<Other>" + el("BACnet_IP1", "10") + "</Other>",
                   {{TextId::ParGenRootName, "Other"}}},
        // lists: the BACnet type of this product, the two MS/TP list indexes
        StoredCase{"TypeOutsideTheList",
                   parGen(el("BACnet_Type", "7")),
                   {{TextId::ParGenValueNotInList, "BACnet_Type = \"7\""}}},
        StoredCase{"TypeWithBlanks",
                   parGen(el("BACnet_Type", " 1")),
                   {{TextId::ParGenValueNotInList, "BACnet_Type = \" 1\""}}},
        StoredCase{"TypeWithALeadingZero",
                   parGen(el("BACnet_Type", "01") + el("BACnet_Ser_Baudrate", "3") +
                          el("BACnet_Ser_DEV_IDE", "1")),
                   {}},
        StoredCase{"TypeAsAWord",
                   parGen(el("BACnet_Type", "MS/TP")),
                   {{TextId::ParGenValueNotInList, "BACnet_Type = \"MS/TP\""}}},
        StoredCase{"BaudRateIndexPastTheList",
                   parGen(el("BACnet_Ser_Baudrate", "9")),
                   {{TextId::ParGenValueNotInList, "BACnet_Ser_Baudrate = \"9\""}}},
        StoredCase{"ParityIndexNegative",
                   parGen(el("BACnet_Ser_Parity", "-1")),
                   {{TextId::ParGenValueNotInList, "BACnet_Ser_Parity = \"-1\""}}},
        StoredCase{"FlagsOtherThanZeroOrOne",
                   parGen(el("BACnet_EN_GAT", "yes") + el("SNMP_VERSION3", " 1") +
                          el("BACnet_EN_BBMD", "0") + el("SNMP_VERSION1", "1")),
                   {{TextId::ParGenValueNotInList, "BACnet_EN_GAT = \"yes\""},
                    {TextId::ParGenValueNotInList, "SNMP_VERSION3 = \" 1\""}}},
        // the SNMPv3 modes, read trimmed and in any case
        StoredCase{"UnknownSnmpModes",
                   parGen(el("SNMP_VER3_SECURITY_LEVEL", "Auth-Priv") +
                          el("SNMP_VER3_AUTHORITY_MODE", "SHA-256") +
                          el("SNMP_VER3_PRIVACY_MODE", "")),
                   {{TextId::ParGenValueNotInList, "SNMP_VER3_SECURITY_LEVEL = \"Auth-Priv\""},
                    {TextId::ParGenValueNotInList, "SNMP_VER3_AUTHORITY_MODE = \"SHA-256\""},
                    {TextId::ParGenValueNotInList, "SNMP_VER3_PRIVACY_MODE = \"\""}}},
        StoredCase{"SnmpModesInAnyCaseWithBlanks",
                   parGen(el("SNMP_VER3_SECURITY_LEVEL", " auth priv ") +
                          el("SNMP_VER3_AUTHORITY_MODE", "sha") +
                          el("SNMP_VER3_PRIVACY_MODE", "Aes")),
                   {}},
        StoredCase{"ElementsHoldingElements",
                   parGen("<BACnet_PORT><v>1</v></BACnet_PORT>" + el("BACnet_IP1", "10") +
                          "<SNMP_Contact>a<!--c-->b</SNMP_Contact>"),
                   {{TextId::ParGenElementNotText, "BACnet_PORT"},
                    {TextId::ParGenElementNotText, "SNMP_Contact"}}},
        // texts the image would cut
        StoredCase{"DeviceNameOf300Characters",
                   parGen(el("BACnet_NAME_STA", k300)),
                   {{TextId::ParGenTextTooLong, "BACnet_NAME_STA (284)"}}},
        StoredCase{"OtherModesDeviceNameIsNotWritten", parGen(el("BACnet_Ser_NAME_STA", k300)), {}},
        StoredCase{"SnmpTexts",
                   parGen(el("SNMP_Name_of_Station", "sixteen chars 16") +
                          el("SNMP_Location", "seventeen chars17") + el("SNMP_VERSION3", "1") +
                          el("SNMP_VER3_USER", std::string(21, 'u'))),
                   {{TextId::ParGenTextTooLong, "SNMP_Name_of_Station (1)"},
                    {TextId::ParGenTextTooLong, "SNMP_Location (1)"},
                    {TextId::ParGenTextTooLong, "SNMP_VER3_USER (1)"}}},
        // the editor and the image would take different defaults
        StoredCase{"MstpWithoutBaudRateOrInstance",
                   parGen(el("BACnet_Type", "1")),
                   {{TextId::ParGenElementMissing, "BACnet_Ser_Baudrate"},
                    {TextId::ParGenElementMissing, "BACnet_Ser_DEV_IDE"}}},
        // every fault in one pass, the editor's first
        StoredCase{"EveryFaultInOnePass",
                   parGen(el("BACnet_IP1", "300") + el("BACnet_EN_GAT", "1") +
                          el("BACnet_GAT4", "256") + el("BACnet_PORT", "70000") +
                          el("BACnet_DEV_IDE", "99999999999") + el("BACnet_Ser_Baudrate", "6")),
                   {{TextId::IpAddress1Range, ""},
                    {TextId::Gateway4Range, ""},
                    {TextId::PortRange, ""},
                    {TextId::DeviceIdentifierRange, ""},
                    {TextId::ParGenValueNotInList, "BACnet_Ser_Baudrate = \"6\""}}},
        // the mask and the pass phrases, as the editor checks them
        StoredCase{"MaskNotContiguousAndV3WithoutPassphrases",
                   parGen(el("BACnet_SM2", "0") + el("BACnet_EN_GAT", "1") +
                          el("BACnet_GAT3", "9") + el("SNMP_VERSION3", "1") +
                          el("SNMP_VER3_USER", "u") + el("SNMP_VER3_SECURITY_LEVEL", "Auth Priv")),
                   {{TextId::SubnetMaskNotContiguous, ""},
                    {TextId::AuthPassphraseTooShort, ""},
                    {TextId::PrivPassphraseTooShort, ""}}},
        // warnings
        StoredCase{
            "GatewayOutsideTheSubnet",
            parGen(el("BACnet_EN_GAT", "1") + el("BACnet_GAT3", "1")),
            {{TextId::GatewayOutsideSubnet, "192.168.1.1, 192.168.0.5/255.255.255.0", true}}},
        StoredCase{
            "GatewayInsideAWiderSubnet",
            parGen(el("BACnet_EN_GAT", "1") + el("BACnet_GAT3", "1") + el("BACnet_SM3", "254")),
            {}},
        StoredCase{"GatewayOutsideTheSubnetButDisabled",
                   parGen(el("BACnet_EN_GAT", "0") + el("BACnet_GAT1", "10")),
                   {}},
        StoredCase{"MstpGatewayOutsideTheSubnet",
                   mstpFile(el("BACnet_EN_GAT", "1") + el("BACnet_GAT1", "10")),
                   {{TextId::GatewayOutsideSubnet, "10.168.0.1, 192.168.0.5/255.255.255.0", true}}},
        StoredCase{"MaxMasterBelowTheMacAddress",
                   mstpFile(el("BACnet_Ser_ID", "10") + el("BACnet_Ser_Max_Master", "9")),
                   {{TextId::MaxMasterBelowMacAddress,
                     "BACnet_Ser_Max_Master = \"9\", BACnet_Ser_ID = \"10\"", true}}},
        StoredCase{"MaxMasterAtTheMacAddress",
                   mstpFile(el("BACnet_Ser_ID", "10") + el("BACnet_Ser_Max_Master", "10")),
                   {}},
        StoredCase{"MaxMasterBelowTheMacAddressInIpMode",
                   parGen(el("BACnet_Ser_ID", "10") + el("BACnet_Ser_Max_Master", "9")),
                   {}}));

} // namespace
} // namespace lintara
