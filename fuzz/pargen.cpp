// ParGen.xml: read -> write -> read gives the same record, and the check judges both alike.

#include "FuzzSupport.h"

#include "core/parameters/CommunicationSettings.h"
#include "core/tables/BacnetTable.h"

using namespace lintara;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is read three times, by both kinds of reader, before the written text goes out
    // under the same file name further down; the order matters for that reason.
    const auto file = fuzz::inputFile("ParGen.xml", fuzz::asText(data, size));
    const CommunicationSettingsLoad first = readCommunicationSettings(file);
    // The other readers of the same file see it alike.
    const BacnetMode mode = bacnetMode(readCommunicationSettings(file).record);
    const LongDescriptionsRead longDescriptions = readLongDescriptions(file);
    require(longDescriptions.load.status == first.load.status,
            "ParGen.xml loads alike for every reader");
    if (first.load.status != XmlLoadStatus::Loaded) {
        // The whole record is compared, so a value picked up before the load failed would show
        // here.
        require(first.record == CommunicationSettings{},
                "a file that does not load gives the defaults");
        require(mode == BacnetMode::Ip, "a file that does not load gives BACnet/IP");
        return 0;
    }

    const std::string written = communicationSettingsXml(first.record);
    const CommunicationSettingsLoad second =
        readCommunicationSettings(fuzz::inputFile("ParGen.xml", written));
    require(second.load.status == XmlLoadStatus::Loaded, "the written ParGen.xml loads",
            second.load.message);
    require(second.record == first.record, "ParGen.xml: read -> write -> read keeps the record",
            written);
    // The records are already known to be equal, so this asks that the text depends on the record
    // alone.
    require(communicationSettingsXml(second.record) == written,
            "ParGen.xml: writing again gives the same file");
    // Compares two verdicts and does not ask for a faultless record: settings the check refuses
    // are fine, provided they are refused in the same way after the round trip.
    require(findCommunicationFault(first.record) == findCommunicationFault(second.record),
            "the check judges the record alike after a round trip");
    return 0;
}
