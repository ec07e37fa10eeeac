/*
 * Tests a simulated BACnet device from its configuration files up to the datagrams it answers. The
 * main fixture writes two XML files, loads them as a configuration and builds a Device, whose
 * objects read and write a byte area shared with SNMP. That area has two directions: the read
 * objects take their values from SnmpToBacnet, and the write objects put theirs into BacnetToSnmp.
 * A derived fixture sets a Responder on the same device and talks to it in hex text. Further tests
 * cover the identity of the device in each mode, the SNMP points over the same area, and the
 * area's bit order and number conversions alone.
 */
#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"
#include "core/configuration/Configuration.h"
#include "core/exports/EdeFile.h"
#include "core/simulation/AgentPoints.h"
#include "core/simulation/AreaBytes.h"
#include "core/simulation/Device.h"
#include "core/simulation/Responder.h"
#include "core/simulation/SnmpPoints.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace lintara::simulation {
namespace {

using namespace bacnet::wire;
using lintara::test::kOwnName;
namespace prop = bacnet::wire::property;

// Position counts bytes, and Bit is a text because rows over whole bytes leave it empty. For
// example, "bit3" with position 6 and bit "3" is the bit with mask 0x08 in byte 6.
std::string row(std::string_view type, int position, std::string_view bit, int length,
                std::string_view name, int unit = 95) {
    return "<row Data_Type=\"" + std::string(type) + "\" Eng_Unit=\"" + std::to_string(unit) +
           "\" Position=\"" + std::to_string(position) + "\" Bit=\"" + std::string(bit) +
           "\" Length=\"" + std::to_string(length) + "\" Swap=\"\" Mnemonic=\"" +
           std::string(name) + "\"/>\n";
}

// Read objects at their own places, then write objects: the instances count per type over both.
const std::string kReadRows =
    row("Analog Input", 0, "", 4, "float4", 62) + row("Analog Input", 4, "", 2, "unsigned2", 62) +
    row("Binary Input", 6, "3", 1, "bit3") + row("Integer Value", 8, "", 2, "signed2") +
    row("Positive Integer Value", 10, "", 4, "unsigned4") +
    row("Large Analog Value", 16, "", 8, "double8") +
    row("Multi State Input", 24, "", 1, "state1") + row("Analog Value", 28, "", 4, "valueRead") +
    row("Characterstring Value", 32, "", 6, "text6") + row("Life Safety Zone", 40, "", 2, "zone2") +
    row("Accumulator", 44, "", 4, "pulses");
// The positions begin at 0 again, because write objects live in the other direction of the area.
// "setpoint" and "float4" both lie at bytes 0 to 3 and still do not touch each other.
const std::string kWriteRows =
    row("Analog Out", 0, "", 4, "setpoint", 62) + row("Analog Value", 4, "", 4, "valueWrite") +
    row("Binary Value", 8, "5", 1, "enable") + row("Multi State Value", 12, "", 4, "mode") +
    row("Integer Value", 16, "", 4, "offset") + row("Positive Integer Value", 20, "", 4, "count");

// Gives each test a fresh device built from the two row tables, with helpers that address its
// objects by name. Other fixtures derive from it to add case parameters or a responder.
class SimulationDevice : public lintara::test::TempDirTest {
protected:
    void SetUp() override {
        lintara::test::writeBytes(dir() / "ParGen.xml",
                                  "<Par_Gen><BACnet_Type>0</BACnet_Type>"
                                  "<BACnet_NAME_STA>boiler</BACnet_NAME_STA>"
                                  "<BACnet_DEV_IDE>4711</BACnet_DEV_IDE></Par_Gen>");
        lintara::test::writeBytes(dir() / "SNMP_BACnet_SetAccess.xml",
                                  "<BACnet_to_Modbus><BACnet_in_Read>\n" + kReadRows +
                                      "</BACnet_in_Read><BACnet_in_Write>\n" + kWriteRows +
                                      "</BACnet_in_Write></BACnet_to_Modbus>");
        // Kept beyond the setup because the test of the EDE list reads its objects from this same
        // configuration.
        configuration_ =
            std::make_unique<Configuration>(loadConfiguration(ConfigurationFolder(dir())));
        Device::Built built = Device::build(*configuration_);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a device that was not built.
        ASSERT_TRUE(built.outcome.ok) << built.outcome.message;
        device_ = std::make_unique<Device>(std::move(built.device));
    }

    // The name must be one from the two row tables, as callers use the returned object at once.
    const SimObject& named(std::string_view name) const {
        const SimObject* o = device_->findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Anything but exactly one value comes back as Null, which none of the expectations here
    // contain, so it fails as an ordinary mismatch.
    Value presentValue(std::string_view name) const {
        const ReadResult r = device_->read(named(name).id, {prop::PresentValue, kNoArrayIndex});
        EXPECT_FALSE(r.error);
        return r.values.size() == 1 ? r.values[0] : Value{Null{}};
    }
    // Writes past the objects straight into the area, as the SNMP side would. The offset counts
    // bytes and the area counts bits, so the third byte from offset 0 goes to bit 16.
    void putBytes(Direction d, int at, std::initializer_list<std::uint8_t> bytes) {
        int i = 0;
        for (const std::uint8_t b : bytes) device_->area().writeBits(d, (at + i++) * 8, 8, b);
    }
    // An empty result means that the write was accepted; otherwise it holds the error. Without a
    // priority the request carries none, which leaves the choice to the device.
    std::optional<ServiceError> write(std::string_view name, Value v,
                                      std::optional<std::uint32_t> priority = std::nullopt,
                                      std::uint32_t property = prop::PresentValue) {
        WritePropertyRequest q;
        q.object = named(name).id;
        q.reference.property = property;
        q.values = {std::move(v)};
        q.priority = priority;
        return device_->write(q);
    }

    std::unique_ptr<Configuration> configuration_;
    std::unique_ptr<Device> device_;
};

TEST_F(SimulationDevice, ObjectsAreNumberedAndNamedAsTheEdeFileListsThem) {
    const exports::EdeObjects ede = exports::readEdeObjects(*configuration_);
    ASSERT_TRUE(ede.outcome.ok);
    // Equal counts together with the lookup of each name below show that neither side has an
    // object that the other lacks.
    ASSERT_EQ(device_->objects().size(), ede.objects.size());
    EXPECT_EQ(device_->id(), (ObjectId{8, 4711}));
    EXPECT_EQ(device_->name(), "boiler");
    for (const exports::EdeObject& e : ede.objects) {
        const SimObject* o = device_->findByName(e.objectName);
        ASSERT_NE(o, nullptr) << e.objectName;
        EXPECT_EQ(o->id.type, e.objectType) << e.objectName;
        EXPECT_EQ(o->id.instance, static_cast<std::uint32_t>(e.objectInstance)) << e.objectName;
    }
    // Per type over both tables: the read Analog Value is 0, the write one 1.
    EXPECT_EQ(named("valueRead").id, (ObjectId{2, 0}));
    EXPECT_EQ(named("valueWrite").id, (ObjectId{2, 1}));
    EXPECT_EQ(named("unsigned2").id, (ObjectId{0, 1}));
    // "signed2" in the read table is the first Integer Value and has instance 0, so "offset" in
    // the write table gets 1.
    EXPECT_EQ(named("offset").id, (ObjectId{45, 1}));
}

struct ReadCase {
    const char* name;
    const char* object;
    // Byte offset that must repeat the position in the object's row, since the test puts the bytes
    // there itself.
    int position;
    std::vector<std::uint8_t> bytes; // little-endian as the area holds them
    Value expected;
};

// Joins the device of the base fixture with one row of the table; each row runs on a device of its
// own.
class SimulationPresentValue : public SimulationDevice,
                               public ::testing::WithParamInterface<ReadCase> {};

// The bytes go directly into the area and come back through the object, so the test covers the
// place, the byte order and the type of each object.
TEST_P(SimulationPresentValue, IsReadFromTheSnmpToBacnetDirection) {
    const ReadCase& c = GetParam();
    int i = 0;
    for (const std::uint8_t b : c.bytes)
        device_->area().writeBits(Direction::SnmpToBacnet, (c.position + i++) * 8, 8, b);
    EXPECT_EQ(presentValue(c.object), c.expected);
}

// The bytes stand lowest first: 00 00 AC 41 is 0x41AC0000, the float 21.5, and 34 12 is 0x1234, or
// 4660. An analog object over two bytes holds a plain unsigned number instead of a float, but
// still answers with a Real. FE FF is 0xFFFE, which is -2 when signed. 0xF7 sets each bit of the
// byte except bit 3, so "bit3" must read 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SimulationPresentValue,
    ::testing::Values(
        ReadCase{"FloatOf4Bytes", "float4", 0, {0x00, 0x00, 0xAC, 0x41}, Real{21.5f}},
        ReadCase{"AnalogOf2BytesIsUnsigned", "unsigned2", 4, {0x34, 0x12}, Real{4660.0f}},
        ReadCase{"BitSet", "bit3", 6, {0x08}, Enumerated{1}},
        ReadCase{"OtherBitsDoNotCount", "bit3", 6, {0xF7}, Enumerated{0}},
        ReadCase{"SignedOf2Bytes", "signed2", 8, {0xFE, 0xFF}, Signed{-2}},
        ReadCase{"SignedOf2BytesPositive", "signed2", 8, {0xFF, 0x7F}, Signed{32767}},
        ReadCase{
            "UnsignedOf4Bytes", "unsigned4", 10, {0x78, 0x56, 0x34, 0x12}, Unsigned{0x12345678}},
        ReadCase{"DoubleOf8Bytes", "double8", 16, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, Double{1.0}},
        ReadCase{"MultiState", "state1", 24, {3}, Unsigned{3}},
        ReadCase{"TextUpToItsFirstZero",
                 "text6",
                 32,
                 {'a', 'b', 'c', 0, 'x'},
                 CharacterString{"abc", kUtf8}}),
    kOwnName);

TEST_F(SimulationDevice, WritesGoIntoTheBacnetToSnmpDirectionByPriority) {
    // Refers to the area of the device itself, so each check below sees the result of the latest
    // write.
    const AreaBytes& area = device_->area();
    ASSERT_EQ(write("setpoint", Real{21.5f}, 8), std::nullopt);
    EXPECT_EQ(area.readBits(Direction::BacnetToSnmp, 0, 32), bitsOfFloat(21.5f));
    // The same bytes in the other direction belong to "float4" and must stay zero.
    EXPECT_EQ(area.readBits(Direction::SnmpToBacnet, 0, 32), 0u);
    // A higher priority wins; relinquishing it brings the lower one back, then the default.
    ASSERT_EQ(write("setpoint", Real{5.0f}, 4), std::nullopt);
    EXPECT_EQ(presentValue("setpoint"), Value(Real{5.0f}));
    // Priority 9 is accepted and kept in its slot, but 4 is still occupied and decides the value.
    ASSERT_EQ(write("setpoint", Real{7.0f}, 9), std::nullopt);
    EXPECT_EQ(presentValue("setpoint"), Value(Real{5.0f}));
    // Writing Null empties slot 4. Slots 8 and 9 now hold 21.5 and 7.0, and the lower number wins.
    ASSERT_EQ(write("setpoint", Null{}, 4), std::nullopt);
    EXPECT_EQ(presentValue("setpoint"), Value(Real{21.5f}));
    ASSERT_EQ(write("setpoint", Null{}, 8), std::nullopt);
    ASSERT_EQ(write("setpoint", Null{}, 9), std::nullopt);
    // With the slots 4, 8 and 9 all empty again the relinquish default of 0.0 applies.
    EXPECT_EQ(presentValue("setpoint"), Value(Real{0.0f}));
    // Without a priority a write takes the lowest, 16.
    ASSERT_EQ(write("setpoint", Real{3.0f}), std::nullopt);
    const ReadResult slot16 = device_->read(named("setpoint").id, {prop::PriorityArray, 16});
    EXPECT_EQ(slot16.values, std::vector<Value>{Real{3.0f}});
    // Index 0 of a BACnet array gives its length, not an element.
    const ReadResult size = device_->read(named("setpoint").id, {prop::PriorityArray, 0});
    EXPECT_EQ(size.values, std::vector<Value>{Unsigned{16}});

    ASSERT_EQ(write("enable", Enumerated{1}), std::nullopt);
    // "enable" is bit 5 of byte 8, and 1 shifted left by 5 is 0x20.
    EXPECT_EQ(area.byte(Direction::BacnetToSnmp, 8), 0x20);
    ASSERT_EQ(write("offset", Signed{-2}), std::nullopt);
    // "offset" begins at byte 16, and -2 in 32 bits of two's complement is 0xFFFFFFFE.
    EXPECT_EQ(area.readBits(Direction::BacnetToSnmp, 16 * 8, 32), 0xFFFFFFFEu);
    ASSERT_EQ(write("mode", Unsigned{3}), std::nullopt);
    // "mode" takes four bytes from 12 on, and its lowest byte comes first, so byte 12 alone shows
    // the 3.
    EXPECT_EQ(area.byte(Direction::BacnetToSnmp, 12), 3);
}

// One write that must be refused, with the error class and code that the client gets to see.
struct WriteFaultCase {
    const char* name;
    const char* object;
    Value value;
    std::uint32_t property;
    ErrorClass errorClass;
    ErrorCode code;
};

class SimulationWriteFault : public SimulationDevice,
                             public ::testing::WithParamInterface<WriteFaultCase> {};

TEST_P(SimulationWriteFault, GetsTheStandardErrorAndChangesNothing) {
    const WriteFaultCase& c = GetParam();
    // A copy and not a reference, so it keeps the bytes as they were before the write.
    const AreaBytes before = device_->area();
    EXPECT_EQ(write(c.object, c.value, std::nullopt, c.property),
              (ServiceError{c.errorClass, c.code}));
    // Both directions are compared, because a refused write must not leave a trace on the SNMP
    // side either.
    for (const Direction d : {Direction::SnmpToBacnet, Direction::BacnetToSnmp})
        EXPECT_EQ(device_->area().bytes(d), before.bytes(d));
}

// A wrong type and a wrong value give different errors: an Unsigned for "setpoint" is
// InvalidDataType, while a Real that is not a number is ValueOutOfRange. The numbers lie one step
// outside what four bytes hold: 2147483648 is one above the largest signed value, -2147483649 one
// below the smallest, and 0x100000000 one above the largest unsigned value. State 0 is refused
// because multi-state values count from 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SimulationWriteFault,
    ::testing::Values(
        WriteFaultCase{"ReadObject", "float4", Real{1}, prop::PresentValue, ErrorClass::Property,
                       ErrorCode::WriteAccessDenied},
        WriteFaultCase{"ObjectName", "setpoint", CharacterString{"x", kUtf8}, prop::ObjectName,
                       ErrorClass::Property, ErrorCode::WriteAccessDenied},
        WriteFaultCase{"UnknownProperty", "setpoint", Real{1}, 9999, ErrorClass::Property,
                       ErrorCode::UnknownProperty},
        WriteFaultCase{"RealAsUnsigned", "setpoint", Unsigned{1}, prop::PresentValue,
                       ErrorClass::Property, ErrorCode::InvalidDataType},
        WriteFaultCase{"NotANumber", "setpoint", Real{std::nanf("")}, prop::PresentValue,
                       ErrorClass::Property, ErrorCode::ValueOutOfRange},
        WriteFaultCase{"BinaryOf2", "enable", Enumerated{2}, prop::PresentValue,
                       ErrorClass::Property, ErrorCode::ValueOutOfRange},
        WriteFaultCase{"StateZero", "mode", Unsigned{0}, prop::PresentValue, ErrorClass::Property,
                       ErrorCode::ValueOutOfRange},
        WriteFaultCase{"SignedPast32Bits", "offset", Signed{2147483648LL}, prop::PresentValue,
                       ErrorClass::Property, ErrorCode::ValueOutOfRange},
        WriteFaultCase{"SignedBelow32Bits", "offset", Signed{-2147483649LL}, prop::PresentValue,
                       ErrorClass::Property, ErrorCode::ValueOutOfRange},
        WriteFaultCase{"UnsignedPast32Bits", "count", Unsigned{0x100000000}, prop::PresentValue,
                       ErrorClass::Property, ErrorCode::ValueOutOfRange}),
    kOwnName);

// What a BACnet client or a hand writes into a BACnet Write object is a change for the SNMP read
// points on its bits, told once; a write that leaves the value as it was is none.
TEST_F(SimulationDevice, WritesAndPutsAreChangesForTheSnmpReadPointsOnTheirBits) {
    std::vector<AgentPoint> points(2);
    points[0].integer = points[1].integer = true;
    points[0].onChange = points[1].onChange = true;
    points[0].firstBit = 0; // "setpoint", a float at byte 0
    points[0].size = 32;
    points[1].firstBit = 8 * 8 + 5; // "enable", bit 5 of byte 8
    points[1].size = 1;
    TrapPlanner planner(points);
    std::int64_t now = 0;
    // Asks the planner at a time 10 later than before and turns the answer into text: the index of
    // the point, then "c" if a change is the cause. A change at the first point reads "0c".
    const auto due = [&] {
        std::string text;
        for (const DueTrap& d : planner.due(device_->area(), now += 10))
            text += std::to_string(d.point) + (d.cause == TrapCause::Change ? "c" : "?");
        return text;
    };
    // The planner sees the area for the first time in this call, and an area that nobody has
    // written to gives no trap.
    EXPECT_EQ(due(), "");
    ASSERT_EQ(write("setpoint", Real{21.5f}, 8), std::nullopt);
    EXPECT_EQ(due(), "0c");
    // Nothing was written in between, so the change already told is not told again.
    EXPECT_EQ(due(), "");
    ASSERT_EQ(write("setpoint", Real{7.0f}, 9), std::nullopt); // under priority 8
    // The 7.0 waits in its slot while 21.5 at priority 8 stays in force. The bits in the area do
    // not move, and so there is no change.
    EXPECT_EQ(due(), "");
    ASSERT_EQ(write("setpoint", Null{}, 8), std::nullopt); // 7.0 takes over
    EXPECT_EQ(due(), "0c");
    // A Real does not fit a binary object. The write is refused, and the next line shows that it
    // causes no trap.
    ASSERT_NE(write("enable", Real{1.0f}), std::nullopt);
    EXPECT_EQ(due(), "");
    // The value is set by hand here, without a write request, and has to reach the SNMP side just
    // the same.
    ASSERT_EQ(device_->put(named("enable").id, Enumerated{1}), std::nullopt);
    EXPECT_EQ(due(), "1c");
    ASSERT_EQ(write("valueWrite", Real{3.0f}), std::nullopt); // bytes 4 .. 7: neither point's
    EXPECT_EQ(due(), "");
}

// The counterpart of the refused numbers in the table above: the outermost values that four bytes
// hold are still accepted, so the limits are exact.
TEST_F(SimulationDevice, ALargestValueOfItsPlaceIsTaken) {
    EXPECT_EQ(write("offset", Signed{2147483647}), std::nullopt);
    EXPECT_EQ(write("offset", Signed{-2147483648LL}), std::nullopt);
    EXPECT_EQ(write("count", Unsigned{0xFFFFFFFF}), std::nullopt);
    EXPECT_EQ(write("mode", Unsigned{0xFFFFFFFF}), std::nullopt);
}

TEST_F(SimulationDevice, PropertiesOfEachKindAreThereAndOthersAreUnknown) {
    // True if the whole property reads without an error. A fault of any kind counts as absent, so
    // the exact error codes are checked separately below.
    const auto has = [&](std::string_view name, std::uint32_t property) {
        return !device_->read(named(name).id, {property, kNoArrayIndex}).error;
    };
    EXPECT_TRUE(has("float4", prop::Units));
    // The 62 is the Eng_Unit given in the row of "float4".
    EXPECT_EQ(device_->read(named("float4").id, {prop::Units, kNoArrayIndex}).values,
              std::vector<Value>{Enumerated{62}});
    EXPECT_TRUE(has("bit3", prop::Polarity));
    EXPECT_FALSE(has("bit3", prop::Units));
    EXPECT_TRUE(has("state1", prop::NumberOfStates));
    // "state1" is one byte long, so its number of states is the largest value of a byte.
    EXPECT_EQ(device_->read(named("state1").id, {prop::NumberOfStates, kNoArrayIndex}).values,
              std::vector<Value>{Unsigned{255}});
    EXPECT_TRUE(has("zone2", prop::ZoneMembers));
    EXPECT_TRUE(has("zone2", prop::TrackingValue));
    EXPECT_FALSE(has("float4", prop::TrackingValue));
    // "pulses" is four bytes long, which puts its largest value at 0xFFFFFFFF.
    EXPECT_EQ(device_->read(named("pulses").id, {prop::MaxPresValue, kNoArrayIndex}).values,
              std::vector<Value>{Unsigned{0xFFFFFFFF}});
    EXPECT_TRUE(has("setpoint", prop::PriorityArray));
    EXPECT_TRUE(has("setpoint", prop::RelinquishDefault));
    EXPECT_FALSE(has("float4", prop::PriorityArray));
    // A read object has no priorities, and so the property is unknown rather than empty.
    EXPECT_EQ(device_->read(named("float4").id, {prop::PriorityArray, kNoArrayIndex}).error,
              (ServiceError{ErrorClass::Property, ErrorCode::UnknownProperty}));
    // An index is an error of its own on a property that has a single value, even though the
    // property exists.
    EXPECT_EQ(device_->read(named("float4").id, {prop::PresentValue, 1}).error,
              (ServiceError{ErrorClass::Property, ErrorCode::PropertyIsNotAnArray}));
    EXPECT_EQ(device_->read(ObjectId{0, 99}, {prop::PresentValue, kNoArrayIndex}).error,
              (ServiceError{ErrorClass::Object, ErrorCode::UnknownObject}));
    // Every property of the list reads.
    for (const SimObject& o : device_->objects())
        for (const std::uint32_t p : device_->properties(o.id, false))
            EXPECT_FALSE(device_->read(o.id, {p, kNoArrayIndex}).error) << o.name << " " << p;
    // The device is asked separately because objects() does not contain it.
    for (const std::uint32_t p : device_->properties(device_->id(), false))
        EXPECT_FALSE(device_->read(device_->id(), {p, kNoArrayIndex}).error) << p;
}

TEST_F(SimulationDevice, TheObjectListCountsTheDeviceAndEveryObject) {
    const ReadResult size = device_->read(device_->id(), {prop::ObjectList, 0});
    // The device counts as an entry of its own list. The tables have 17 rows, so with one object
    // for each the length is 18: entry 1 is the device, entry 18 the last object, and 19 is
    // refused.
    EXPECT_EQ(size.values, std::vector<Value>{Unsigned{device_->objects().size() + 1}});
    EXPECT_EQ(device_->read(device_->id(), {prop::ObjectList, 1}).values,
              std::vector<Value>{device_->id()});
    const auto last = static_cast<std::uint32_t>(device_->objects().size() + 1);
    EXPECT_EQ(device_->read(device_->id(), {prop::ObjectList, last}).values,
              std::vector<Value>{device_->objects().back().id});
    EXPECT_EQ(device_->read(device_->id(), {prop::ObjectList, last + 1}).error,
              (ServiceError{ErrorClass::Property, ErrorCode::InvalidArrayIndex}));
    // The wildcard instance names this device.
    EXPECT_EQ(
        device_->read(ObjectId{8, kMaxInstance}, {prop::ObjectIdentifier, kNoArrayIndex}).values,
        std::vector<Value>{device_->id()});
}

// The responder, datagram in, datagrams out.
class SimulationResponder : public SimulationDevice {
protected:
    // Turns hex text into a datagram and returns the replies. Blanks only group the digits, which
    // are then taken in pairs, so their number has to be even.
    std::vector<Outgoing> ask(std::string_view hexText) {
        Bytes b;
        std::string digits;
        for (const char c : hexText)
            if (c != ' ') digits += c;
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
            b.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        // Bytes 2 and 3 carry the length of the whole datagram, high byte first. The requests
        // write 0000 there and the real length is filled in here: for the first Who-Is below it is
        // 12, or 00 0C.
        b[2] = static_cast<std::uint8_t>(b.size() >> 8);
        b[3] = static_cast<std::uint8_t>(b.size());
        // Each request comes from the same peer at time 0, which is also the moment from which the
        // lifetime of a subscription runs.
        return responder().handle("127.0.0.1:50000", b, 0).replies;
    }
    // Made on first use, because the device exists only after SetUp. The same responder then
    // serves the whole test, so that subscriptions last from one request to the next.
    Responder& responder() {
        if (!responder_) responder_ = std::make_unique<Responder>(*device_);
        return *responder_;
    }
    static Apdu apduOf(const Outgoing& o) {
        const DatagramResult d = decodeDatagram(o.datagram);
        EXPECT_TRUE(d.datagram && d.datagram->apdu) << d.error;
        // A reply that does not decode has already failed above; the empty Apdu lets the caller's
        // comparisons go on.
        return d.datagram && d.datagram->apdu ? *d.datagram->apdu : Apdu{};
    }
    // A member of the derived fixture, so it is destroyed before the device it was built on.
    std::unique_ptr<Responder> responder_;
};

TEST_F(SimulationResponder, WhoIsIsAnsweredInsideItsRangeOnly) {
    // In the header 0120ffff00ff addresses all networks, and 1008 is an unconfirmed request for
    // service 8, Who-Is. No range follows, so the device must answer. In the requests below the
    // range has its low limit under context tag 0 and its high limit under tag 1; 1a1267 is a
    // limit of two bytes, 0x1267 or 4711.
    const std::vector<Outgoing> all = ask("810b0000 0120ffff00ff 1008");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].peer, "127.0.0.1:50000");
    const Apdu a = apduOf(all[0]);
    EXPECT_EQ(a.type, PduType::UnconfirmedRequest);
    EXPECT_EQ(a.service, static_cast<std::uint8_t>(UnconfirmedService::IAm));
    // Stops before the next line would use the content of a result that is empty.
    ASSERT_TRUE(parseIAm(a.data));
    EXPECT_EQ(parseIAm(a.data)->device, (ObjectId{8, 4711}));
    EXPECT_EQ(ask("810b0000 0100 1008 09 00 1a1267").size(), 1u);  // 0 .. 4711
    EXPECT_EQ(ask("810b0000 0100 1008 1a1267 2a1267").size(), 0u); // wrong tags: refused
    EXPECT_EQ(ask("810b0000 0100 1008 0a1268 1a2000").size(), 0u); // 4712 .. 8192
    EXPECT_EQ(ask("810b0000 0100 1008 0900 1a1266").size(), 0u);   // 0 .. 4710
}

TEST_F(SimulationResponder, WhoHasFindsAnObjectByNameOrIdentifier) {
    // 3d09 announces nine bytes under context tag 3: one for the character set, 00, and eight for
    // the text "setpoint".
    const std::vector<Outgoing> byName = ask("810b0000 0100 1007 3d0900 73657470 6f696e74");
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(apduOf(byName[0]).service, static_cast<std::uint8_t>(UnconfirmedService::IHave));
    // The upper 10 bits of an object identifier are the type and the lower 22 the instance.
    // 0x00400000 is therefore type 1, instance 0, which is "setpoint". The next request asks for
    // instance 9, which does not exist and gets no answer.
    EXPECT_EQ(ask("810b0000 0100 1007 2c00400000").size(), 1u);
    EXPECT_EQ(ask("810b0000 0100 1007 2c00400009").size(), 0u);
    EXPECT_EQ(ask("810b0000 0100 1007 3b 00 6e6f").size(), 0u);
}

TEST_F(SimulationResponder, ConfirmedRequestsGetTheirAnswerKind) {
    struct Case {
        const char* name;
        const char* request;
        PduType answer;
        // The service number in an acknowledgement or error, but the reason in a reject or abort;
        // both arrive in the same field of the Apdu. Reject and abort number their reasons
        // separately, so the two uses of 4 mean different things.
        int serviceOrReason;
    };
    // After the header 0104 come the type of the request, the largest answer the asker takes, the
    // invoke ID 01 and the service. In "ReadProperty" 0c00000000 is type 0, instance 0, and 1955
    // is property 85, the present value. "MalformedBody" announces four bytes for the object and
    // brings three. ReadPropertyMultiple for an unknown object is still acknowledged, because that
    // service reports errors inside its answer, property by property.
    const Case cases[] = {
        {"ReadProperty", "810a0000 0104 0005 01 0c 0c00000000 1955", PduType::ComplexAck, 12},
        {"ReadUnknownObject", "810a0000 0104 0005 01 0c 0c00000063 1955", PduType::Error, 12},
        {"RpmAll", "810a0000 0104 0005 01 0e 0c02001267 1e09081f", PduType::ComplexAck, 14},
        {"RpmRequiredOfUnknownObject", "810a0000 0104 0005 01 0e 0c00000063 1e09691f",
         PduType::ComplexAck, 14},
        {"WriteProperty", "810a0000 0104 0005 01 0f 0c00400000 1955 3e4442c800003f",
         PduType::SimpleAck, 15},
        {"WriteReadOnly", "810a0000 0104 0005 01 0f 0c00000000 1955 3e4442c800003f", PduType::Error,
         15},
        {"UnknownService", "810a0000 0104 0005 01 1a", PduType::Reject, 9},
        {"MalformedBody", "810a0000 0104 0005 01 0c 0c000000", PduType::Reject, 4},
        {"Segmented", "810a0000 0104 0805 01 00 01 0c 0c00000000 1955", PduType::Abort, 4},
        // The whole object list needs more than 50 bytes: no segmentation here.
        {"TooLargeForTheAsker", "810a0000 0104 0000 01 0c 0c02001267 194c", PduType::Abort, 4},
    };
    for (const Case& c : cases) {
        const std::vector<Outgoing> out = ask(c.request);
        ASSERT_EQ(out.size(), 1u) << c.name;
        const Apdu a = apduOf(out[0]);
        EXPECT_EQ(a.type, c.answer) << c.name;
        EXPECT_EQ(a.service, c.serviceOrReason) << c.name;
        // The asker matches an answer to its request by this number, so rejects and aborts have to
        // return it too.
        EXPECT_EQ(a.invokeId, 1) << c.name;
    }
}

TEST_F(SimulationResponder, ReadPropertyMultipleAllListsEveryPropertyOfTheObject) {
    // Asks for type 1, instance 0, which is "setpoint", with property 8, the special identifier
    // that stands for all properties.
    const std::vector<Outgoing> out = ask("810a0000 0104 0005 01 0e 0c00400000 1e09081f");
    ASSERT_EQ(out.size(), 1u);
    const Apdu a = apduOf(out[0]);
    Reader r(a.data);
    ASSERT_TRUE(r.readContext(0, AppTag::ObjectId));
    ASSERT_TRUE(r.takeOpening(1));
    std::vector<std::uint32_t> listed;
    // Checking ok() as well ends the loop after a decoding error, when the closing tag might never
    // come.
    while (r.ok() && !r.nextIsClosing(1)) {
        const std::optional<Value> p = r.readContext(2, AppTag::Enumerated);
        ASSERT_TRUE(p) << r.error();
        listed.push_back(std::get<Enumerated>(*p).value);
        // A value stands under tag 4. A property answered with an error would use another tag and
        // fail here.
        ASSERT_TRUE(r.takeOpening(4)) << "property " << listed.back();
        // Reads until the closing tag and not just once, because a property such as the priority
        // array carries many values.
        while (r.ok() && !r.nextIsClosing(4)) {
            Value v;
            ASSERT_TRUE(r.readValue(v)) << r.error();
        }
        ASSERT_TRUE(r.takeClosing(4));
    }
    // The comparison covers the order too, so the answer has to follow the device's own property
    // list.
    EXPECT_EQ(listed, device_->properties(ObjectId{1, 0}, false));
}

TEST_F(SimulationResponder, CovSubscribersHearOfChangesUntilTheyCancel) {
    // Subscribe to the read object "float4" (AI 0), unconfirmed notifications.
    std::vector<Outgoing> out = ask("810a0000 0104 0005 01 05 0907 1c00000000 2900");
    // The acknowledgement comes first and is followed at once by a notification with the current
    // value, before anything has changed.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(apduOf(out[0]).type, PduType::SimpleAck);
    EXPECT_EQ(apduOf(out[1]).service,
              static_cast<std::uint8_t>(UnconfirmedService::UnconfirmedCovNotification));
    // The first notification has already told the present value, so an unchanged area gives
    // nothing new.
    EXPECT_TRUE(responder().changes(1).empty());
    putBytes(Direction::SnmpToBacnet, 0, {0x00, 0x00, 0xAC, 0x41});
    out = responder().changes(2);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].peer, "127.0.0.1:50000");
    EXPECT_TRUE(responder().changes(3).empty());
    // Cancelled: no more notifications.
    ASSERT_EQ(ask("810a0000 0104 0005 02 05 0907 1c00000000").size(), 1u);
    // This sets the value from 21.5 back to 0. It is a real change, so the silence below comes
    // from the cancellation, which named the same process 7 and the same object but left out the
    // other parameters.
    putBytes(Direction::SnmpToBacnet, 0, {0, 0, 0, 0});
    EXPECT_TRUE(responder().changes(4).empty());
    // A lifetime runs out.
    ask("810a0000 0104 0005 03 05 0907 1c00000000 2901 390a");
    // 390a asks for a lifetime of 10, counted from time 0 of the request. The subscription is
    // there now and must be gone once the time reaches 10.
    ASSERT_EQ(responder().subscriptions().size(), 1u);
    EXPECT_TRUE(responder().changes(10).empty());
    EXPECT_TRUE(responder().subscriptions().empty());
    // The device itself has no COV.
    EXPECT_EQ(apduOf(ask("810a0000 0104 0005 04 05 0907 1c02001267 2900")[0]).type, PduType::Error);
}

TEST_F(SimulationDevice, ServicesSupportedAreExactlyThoseServed) {
    const ReadResult r =
        device_->read(device_->id(), {prop::ProtocolServicesSupported, kNoArrayIndex});
    ASSERT_EQ(r.values.size(), 1u);
    const std::vector<bool>& bits = std::get<BitString>(r.values[0]).bits;
    std::vector<unsigned> set;
    // Each position in the bit string stands for a service in the numbering of this property,
    // which is not the service number used in requests: Who-Is is position 34 here but service 8
    // in a datagram.
    for (unsigned i = 0; i < bits.size(); ++i)
        if (bits[i]) set.push_back(i);
    // SubscribeCOV, ReadProperty, ReadPropertyMultiple, WriteProperty; I-Am, I-Have,
    // UnconfirmedCOVNotification, Who-Has, Who-Is.
    EXPECT_EQ(set, (std::vector<unsigned>{5, 12, 14, 15, 26, 27, 28, 33, 34}));
}

// One parameter file with the identity and the cut object name that a device built from it must
// show.
struct DeviceOfModeCase {
    const char* name;
    const char* parGen;
    ObjectId device;
    const char* deviceName;
    const char* objectName;
};

// Does not build on SimulationDevice, because each case needs its own parameter file and a table
// with a single object.
class SimulationDeviceOfMode : public lintara::test::TempDirTest,
                               public ::testing::WithParamInterface<DeviceOfModeCase> {};

// The device instance and name of the selected mode, and object names cut as the image cuts them.
TEST_P(SimulationDeviceOfMode, TakesTheSelectedModesIdentityAndCutsNamesAsTheImage) {
    const DeviceOfModeCase& c = GetParam();
    lintara::test::writeBytes(dir() / "ParGen.xml", c.parGen);
    lintara::test::writeBytes(
        dir() / "SNMP_BACnet_SetAccess.xml",
        "<BACnet_to_Modbus><BACnet_in_Read>\n" +
            row("Analog Input", 0, "", 4, "abcdefghijklmnopqrstuvwxyz0123456789") +
            "</BACnet_in_Read><BACnet_in_Write>\n"
            "</BACnet_in_Write></BACnet_to_Modbus>");
    const Device::Built built = Device::build(loadConfiguration(ConfigurationFolder(dir())));
    ASSERT_TRUE(built.outcome.ok) << built.outcome.message;
    EXPECT_EQ(built.device.id(), c.device);
    EXPECT_EQ(built.device.name(), c.deviceName);
    ASSERT_EQ(built.device.objects().size(), 1u);
    // The name in the row has 36 characters. The first two cases keep 16 of them, and the case
    // with the limit set to 1 keeps 32.
    EXPECT_EQ(built.device.objects()[0].name, c.objectName);
}

// The first two files hold both identities and differ only in BACnet_Type: 0 selects 4711 and
// "ip", 1 selects 99 and "mstp". The third uses 4194303, the largest number that the 22 bits of an
// instance hold.
INSTANTIATE_TEST_SUITE_P(
    Table, SimulationDeviceOfMode,
    ::testing::Values(
        DeviceOfModeCase{
            "Ip",
            "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>4711</BACnet_DEV_IDE>"
            "<BACnet_NAME_STA>ip</BACnet_NAME_STA><BACnet_Ser_DEV_IDE>99"
            "</BACnet_Ser_DEV_IDE><BACnet_Ser_NAME_STA>mstp</BACnet_Ser_NAME_STA>"
            "</Par_Gen>",
            ObjectId{8, 4711}, "ip", "abcdefghijklmnop"},
        DeviceOfModeCase{
            "Mstp",
            "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_DEV_IDE>4711</BACnet_DEV_IDE>"
            "<BACnet_NAME_STA>ip</BACnet_NAME_STA><BACnet_Ser_DEV_IDE>99"
            "</BACnet_Ser_DEV_IDE><BACnet_Ser_NAME_STA>mstp</BACnet_Ser_NAME_STA>"
            "</Par_Gen>",
            ObjectId{8, 99}, "mstp", "abcdefghijklmnop"},
        DeviceOfModeCase{"LongDescriptions",
                         "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>4194303"
                         "</BACnet_DEV_IDE><BACnet_NAME_STA>ip</BACnet_NAME_STA>"
                         "<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>",
                         ObjectId{8, 4194303}, "ip", "abcdefghijklmnopqrstuvwxyz012345"}),
    kOwnName);

TEST_F(SimulationDevice, ADeviceInstancePastTheLargestIsRefused) {
    // Replaces the file from SetUp. 4194304 is 2 to the power of 22 and needs one bit more than an
    // instance has.
    lintara::test::writeBytes(dir() / "ParGen.xml",
                              "<Par_Gen><BACnet_DEV_IDE>4194304</BACnet_DEV_IDE></Par_Gen>");
    EXPECT_FALSE(Device::build(loadConfiguration(ConfigurationFolder(dir()))).outcome.ok);
}

// One area for both sides: what a BACnet client writes an SNMP manager reads, and the other way.
TEST(SimulationSnmpPoints, ShareTheAreaWithTheBacnetObjects) {
    const Configuration configuration = loadConfiguration(
        ConfigurationFolder(std::filesystem::path(LINTARA_FIXTURES) / "configurations" / "clean"));
    Device::Built built = Device::build(configuration);
    ASSERT_TRUE(built.outcome.ok) << built.outcome.message;
    // Refers into the result of the build, which therefore has to live as long as the device is
    // used.
    Device& device = built.device;
    const std::vector<SnmpPoint> points = snmpPoints(configuration);
    // The disabled row takes no place.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].description, "setpoint");
    EXPECT_EQ(points[0].conversion, Conversion::Div10);
    EXPECT_EQ(points[1].description, "flowtemp");
    EXPECT_EQ(points[2].bits, 1);

    WritePropertyRequest q;
    q.object = ObjectId{1, 0};
    q.reference.property = prop::PresentValue;
    q.values = {Real{215.0f}};
    ASSERT_EQ(device.write(q), std::nullopt);
    // The client wrote 215.0 and this point divides by 10, which gives 21.5 before rounding.
    EXPECT_EQ(readInteger(device.area(), points[0]), 22); // 21.5 rounded away from zero

    // This point passes its bits on unscaled, so the SNMP integer is the bit pattern of the float
    // and not the number 20.
    ASSERT_TRUE(writeInteger(device.area(), points[1], 0x41A00000)); // 20.0 as IEEE-754
    EXPECT_EQ(device.read(ObjectId{0, 0}, {prop::PresentValue, kNoArrayIndex}).values,
              std::vector<Value>{Real{20.0f}});
    ASSERT_TRUE(writeInteger(device.area(), points[2], 1));
    EXPECT_EQ(device.read(ObjectId{3, 0}, {prop::PresentValue, kNoArrayIndex}).values,
              std::vector<Value>{Enumerated{1}});
    // The point has a single bit, so 2 does not fit and is refused instead of being cut to 0.
    EXPECT_FALSE(writeInteger(device.area(), points[2], 2));
}

TEST(SimulationArea, SnmpConversionsScaleTheFloatTheAreaHolds) {
    // The expected integers come from rounding 21.46, 214.6, 2146 and 2.146. The factor in the
    // conversion's name applies on the way from the area to SNMP.
    const std::uint64_t bits = bitsOfFloat(21.46f);
    EXPECT_EQ(snmpIntegerFromBits(Conversion::Float, bits, 32), 21);
    EXPECT_EQ(snmpIntegerFromBits(Conversion::Times10, bits, 32), 215);
    EXPECT_EQ(snmpIntegerFromBits(Conversion::Times100, bits, 32), 2146);
    EXPECT_EQ(snmpIntegerFromBits(Conversion::Div10, bits, 32), 2);
    // Without a conversion only the lowest 8 bits count, and the ninth bit of 0x1FF is dropped.
    EXPECT_EQ(snmpIntegerFromBits(Conversion::None, 0x1FF, 8), 0xFF);
    // The way back undoes the factor, so 215 is stored as the float 21.5.
    EXPECT_EQ(floatFromBits(*bitsFromSnmpInteger(Conversion::Times10, 215, 32)), 21.5f);
    // Towards the area a number that is too large gives no result. It is not shortened as in the
    // other direction.
    EXPECT_EQ(bitsFromSnmpInteger(Conversion::None, 256, 8), std::nullopt);
    EXPECT_EQ(bitsFromSnmpInteger(Conversion::None, 255, 8), 255u);
    // A float takes 32 bits, so a place of 16 bits cannot hold one, whatever the number is.
    EXPECT_EQ(bitsFromSnmpInteger(Conversion::Float, 1, 16), std::nullopt);
    // Blanks around the text are ignored, but the spelling with a capital letter and without inner
    // blanks is not recognized.
    EXPECT_EQ(conversionOf(" float * 10 "), Conversion::Times10);
    EXPECT_EQ(conversionOf("Float*10"), std::nullopt);
}

TEST(SimulationArea, BitsAcrossBytesAreLittleEndianAndStayInsideTheArea) {
    AreaBytes area;
    // Starting at bit 4, the lowest digit C fills the upper half of byte 0, which becomes 0xC0,
    // and the remaining 0xAB goes into byte 1.
    area.writeBits(Direction::SnmpToBacnet, 4, 12, 0xABC);
    EXPECT_EQ(area.byte(Direction::SnmpToBacnet, 0), 0xC0);
    EXPECT_EQ(area.byte(Direction::SnmpToBacnet, 1), 0xAB);
    EXPECT_EQ(area.readBits(Direction::SnmpToBacnet, 4, 12), 0xABCu);
    EXPECT_EQ(area.byte(Direction::BacnetToSnmp, 1), 0);
    // The last bit is 1023.7; past it nothing is written or read.
    area.writeBits(Direction::BacnetToSnmp, 1023 * 8 + 4, 8, 0xFF);
    // Four of the eight bits fit into the upper half of the last byte; the other four are dropped.
    EXPECT_EQ(area.byte(Direction::BacnetToSnmp, 1023), 0xF0);
    // Reading the same place returns the four stored bits at the bottom and zeros for those past
    // the end.
    EXPECT_EQ(area.readBits(Direction::BacnetToSnmp, 1023 * 8 + 4, 8), 0x0Fu);
    // In 12 bits the top bit is the sign: 0xFFF has it set and is -1, while 0x7FF is the largest
    // positive value.
    EXPECT_EQ(signedFromBits(0xFFF, 12), -1);
    EXPECT_EQ(signedFromBits(0x7FF, 12), 2047);
}

} // namespace
} // namespace lintara::simulation
