// A BACnet/IP datagram as the simulator receives it: decoding never fails other than by an
// error value, every value read encodes back to itself, and every answer the device gives is a
// datagram that decodes again.
#include "FuzzSupport.h"

#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"
#include "core/configuration/Configuration.h"
#include "core/simulation/Responder.h"

#include <cmath>
#include <optional>

using namespace lintara;
using namespace lintara::bacnet::wire;

namespace {

// The fuzz device's ParGen.xml, which device() writes next to the objects table below.
constexpr std::string_view kParGen = "<Par_Gen><BACnet_Type>0</BACnet_Type>"
                                     "<BACnet_NAME_STA>boiler</BACnet_NAME_STA>"
                                     "<BACnet_DEV_IDE>4711</BACnet_DEV_IDE></Par_Gen>";
// Three rows are for reading and three for writing, and device() requires the six objects they
// make, so adding or removing a row here changes that number too.
constexpr std::string_view kObjects =
    "<BACnet_to_Modbus><BACnet_in_Read>"
    "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" "
    "Swap=\"\" Mnemonic=\"flowTemp\"/>"
    "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"4\" Bit=\"3\" Length=\"1\" "
    "Swap=\"\" Mnemonic=\"pumpRun\"/>"
    "<row Data_Type=\"Multi State Input\" Eng_Unit=\"95\" Position=\"5\" Bit=\"\" Length=\"1\" "
    "Swap=\"\" Mnemonic=\"mode\"/>"
    "</BACnet_in_Read><BACnet_in_Write>"
    "<row Data_Type=\"Analog Out\" Eng_Unit=\"62\" Position=\"8\" Bit=\"\" Length=\"4\" "
    "Swap=\"\" Mnemonic=\"setpoint\"/>"
    "<row Data_Type=\"Integer Value\" Eng_Unit=\"95\" Position=\"12\" Bit=\"\" Length=\"4\" "
    "Swap=\"\" Mnemonic=\"offset\"/>"
    "<row Data_Type=\"Binary Value\" Eng_Unit=\"95\" Position=\"16\" Bit=\"2\" Length=\"1\" "
    "Swap=\"\" Mnemonic=\"enable\"/>"
    "</BACnet_in_Write></BACnet_to_Modbus>";

// Built on the first call and then shared by later inputs, so the two files are written and loaded
// once per process.
simulation::Device& device() {
    static simulation::Device d = [] {
        const std::filesystem::path folder =
            fuzz::inputFile("ParGen.xml", kParGen, "conf").parent_path();
        // Goes into the same "conf" folder as ParGen.xml, whose parent path is what gets loaded,
        // so it must be written before the build below.
        fuzz::inputFile("SNMP_BACnet_SetAccess.xml", kObjects, "conf");
        simulation::Device::Built built =
            simulation::Device::build(loadConfiguration(ConfigurationFolder(folder)));
        fuzz::require(built.outcome.ok, "the fuzz device builds", built.outcome.message);
        fuzz::require(built.device.objects().size() == 6, "the fuzz device has its objects");
        // The device is a member of a local, which a plain return would not move from.
        return std::move(built.device);
    }();
    return d;
}

// Compares the kind of value held and then its encoded bytes, not the values with ==: a
// floating-point NaN is unequal to itself, but its bytes still match.
bool sameEncoding(const Value& a, const Value& b) {
    return a.index() == b.index() && encodeContent(a) == encodeContent(b);
}

// Every application value in `data` read, encoded again and read back gives the same bytes.
void valuesRoundTrip(std::span<const std::uint8_t> data) {
    Reader r(data);
    while (r.ok() && !r.atEnd()) {
        const std::size_t before = r.remaining();
        Value v;
        // Stops without a verdict; whether the reader met a fault, which then needs an error text,
        // is asked after the loop.
        if (!r.readValue(v)) break;
        // Without progress the loop would never reach the end of the data.
        fuzz::require(r.remaining() < before, "a value takes bytes");
        Writer w;
        w.value(v);
        Reader back(w.bytes());
        Value again;
        fuzz::require(back.readValue(again) && back.atEnd(), "an encoded value reads back",
                      back.error());
        fuzz::require(sameEncoding(v, again), "a value reads back the same");
    }
    if (!r.ok()) fuzz::require(!r.error().empty(), "a fault has a reason");
}

} // namespace

// The same bytes go three ways: as a bare run of values, as a datagram whose APDU is handed to the
// service parsers, and as a request to the simulated device. The device gets them even when
// decoding refused them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    valuesRoundTrip(bytes);
    const DatagramResult decoded = decodeDatagram(bytes);
    if (!decoded.datagram) {
        fuzz::require(!decoded.error.empty(), "a refused datagram has a reason");
    } else if (decoded.datagram->apdu) {
        const Bytes& body = decoded.datagram->apdu->data;
        // The body goes to each parser whatever service it belongs to, and the parsers' results
        // are dropped: here they only have to return.
        valuesRoundTrip(body);
        (void)parseWhoIs(body);
        (void)parseWhoHas(body);
        (void)parseReadProperty(body);
        (void)parseReadPropertyMultiple(body);
        (void)parseWriteProperty(body);
        (void)parseSubscribeCov(body);
        (void)parseIAm(body);
        (void)parseReadPropertyAck(body);
        (void)parseError(body);
    }
    simulation::Responder responder(device());
    const simulation::Handled handled = responder.handle("peer", bytes, 0);
    for (const simulation::Outgoing& out : handled.replies) {
        // Stricter than for the input, where a datagram without an APDU passes.
        const DatagramResult reply = decodeDatagram(out.datagram);
        fuzz::require(reply.datagram.has_value() && reply.datagram->apdu.has_value(),
                      "an answer decodes", reply.error);
        fuzz::require(out.datagram.size() <= 1476 + 30, "an answer fits a datagram");
    }
    return 0;
}
