/*
 * Checks the BACnet/IP wire code in both directions, mostly with tables of hex text that are
 * turned into bytes before use. The tests climb through the layers: single tagged values and
 * context tags through Writer and Reader, whole datagrams through decodeDatagram and
 * encodeDatagram, then the bodies of service requests and answers. Faulty rows must be refused
 * with an error text or a reject reason.
 */
#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"
#include "core/bacnet/Wire.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace lintara::bacnet::wire {
namespace {

using lintara::test::kOwnName;

// Spaces are dropped before the digits are paired, so rows may group them freely, even inside a
// byte. A digit left over at the end is ignored without an error, so each row needs an even
// number.
Bytes hex(std::string_view text) {
    Bytes out;
    std::string digits;
    for (const char c : text)
        if (c != ' ') digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Gives lower-case digits without spaces. A row written with spaces goes through hex and hexOf
// before it is compared, which brings both sides to this form.
std::string hexOf(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A datagram with its BVLL length filled in.
Bytes datagram(std::string_view text) {
    Bytes b = hex(text);
    // Bytes 2 and 3 hold the length of the whole datagram, header included, high byte first. The
    // WhoIs row has 4 + 6 + 2 = 12 bytes, so they become 00 0c. Shorter input has no length field
    // and stays as it is.
    if (b.size() >= 4) {
        b[2] = static_cast<std::uint8_t>(b.size() >> 8);
        b[3] = static_cast<std::uint8_t>(b.size());
    }
    return b;
}

struct ValueCase {
    const char* name;
    Value value;
    const char* encoded;
};

class BacnetApplicationValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(BacnetApplicationValue, EncodesToItsBytesAndReadsBack) {
    const ValueCase& c = GetParam();
    Writer w;
    w.value(c.value);
    EXPECT_EQ(hexOf(w.bytes()), hexOf(hex(c.encoded)));
    // Reading starts from the table's bytes and not from what the writer made, so an error that
    // both directions share can't cancel out.
    const Bytes bytes = hex(c.encoded);
    Reader r(bytes);
    Value back;
    ASSERT_TRUE(r.readValue(back)) << r.error();
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back, c.value);
}

BitString bitsOf(std::initializer_list<bool> bits) { return BitString{std::vector<bool>(bits)}; }

// The first byte has the type number in its high half and the length in its low three bits; 5
// there means that a length byte follows. Unsigned 256 is 22 0100: type 2, two bytes. 2 to the
// power 32 needs five, so it starts with 25 05. Booleans keep their value in the length bits.
// Signed 128 needs 0080, as 80 alone would read as -128. Device 4711 is 8 shifted left by 22 bits
// plus hex 1267.
INSTANTIATE_TEST_SUITE_P(
    Table, BacnetApplicationValue,
    ::testing::Values(
        ValueCase{"Null", Null{}, "00"}, ValueCase{"False", Boolean{false}, "10"},
        ValueCase{"True", Boolean{true}, "11"}, ValueCase{"Unsigned0", Unsigned{0}, "2100"},
        ValueCase{"Unsigned255", Unsigned{255}, "21ff"},
        ValueCase{"Unsigned256", Unsigned{256}, "220100"},
        ValueCase{"Unsigned2Pow32", Unsigned{0x100000000}, "2505 0100000000"},
        ValueCase{"UnsignedMax", Unsigned{~std::uint64_t{0}}, "2508 ffffffffffffffff"},
        ValueCase{"SignedMinus1", Signed{-1}, "31ff"}, ValueCase{"Signed127", Signed{127}, "317f"},
        ValueCase{"Signed128", Signed{128}, "320080"},
        ValueCase{"SignedMinus129", Signed{-129}, "32ff7f"},
        ValueCase{"SignedMinus2Pow31", Signed{-2147483648LL}, "3480000000"},
        ValueCase{"Real", Real{72.5f}, "4442910000"},
        ValueCase{"Double", Double{1.0}, "5508 3ff0000000000000"},
        ValueCase{"OctetString", OctetString{{1, 2, 3}}, "63010203"},
        ValueCase{"EmptyOctetString", OctetString{}, "60"},
        ValueCase{"CharacterString", CharacterString{"abc", kUtf8}, "7400616263"},
        ValueCase{"CharacterStringOf5", CharacterString{"abcde", kUtf8}, "7506 006162636465"},
        ValueCase{"BitString", bitsOf({true, false, true, false}), "8204a0"},
        ValueCase{"BitStringOf9",
                  bitsOf({true, false, false, false, false, false, false, false, true}),
                  "8307 8080"},
        ValueCase{"Enumerated", Enumerated{1}, "9101"},
        ValueCase{"Enumerated65536", Enumerated{65536}, "93010000"},
        ValueCase{"Date", Date{123, 12, 15, 2}, "a47b0c0f02"},
        ValueCase{"Time", Time{12, 30, 0, 0}, "b40c1e0000"},
        ValueCase{"AnalogInput5", ObjectId{0, 5}, "c400000005"},
        ValueCase{"Device4711", ObjectId{8, 4711}, "c402001267"},
        ValueCase{"LargestInstance", ObjectId{1023, kMaxInstance}, "c4ffffffff"}),
    kOwnName);

TEST(BacnetApplicationValue, ExtendedLengthsOf254AndMoreTakeTwoBytes) {
    // The charset byte counts as content, so 252 letters give the length 253, which still fits in
    // one byte. 253 letters give 254, which is the mark for a two-byte length. 70000 letters give
    // 70001, over 65535, so the mark is 255 and four bytes follow.
    for (const std::size_t size : {252u, 253u, 300u, 70000u}) {
        Writer w;
        w.value(CharacterString{std::string(size, 'x'), kUtf8});
        const Bytes& b = w.bytes();
        ASSERT_GE(b.size(), 3u);
        EXPECT_EQ(b[0], 0x75) << size;
        if (size + 1 < 254) {
            EXPECT_EQ(b[1], size + 1);
        } else {
            EXPECT_EQ(b[1], size + 1 <= 0xFFFF ? 254 : 255) << size;
        }
        Reader r(b);
        Value back;
        ASSERT_TRUE(r.readValue(back)) << size << ": " << r.error();
        EXPECT_EQ(std::get<CharacterString>(back).text.size(), size);
    }
}

struct MalformedCase {
    const char* name;
    const char* bytes;
};

class BacnetMalformedValue : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BacnetMalformedValue, IsAnErrorWithAReason) {
    const Bytes bytes = hex(GetParam().bytes);
    Reader r(bytes);
    Value v;
    EXPECT_FALSE(r.readValue(v));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
    // A stopped reader stays stopped.
    EXPECT_FALSE(r.readValue(v));
}

// 21 promises one byte and ends. 75ff ffffffff promises 4294967295 bytes with one there, so a
// length has to be checked against the bytes left. 8208ff claims 8 unused bits, where 7 is the
// most, and 8103 claims 3 without a byte to hold them. 0901 has the context bit, 08, where an
// application tag is expected.
INSTANTIATE_TEST_SUITE_P(
    Table, BacnetMalformedValue,
    ::testing::Values(
        MalformedCase{"Nothing", ""}, MalformedCase{"UnsignedCutOff", "21"},
        MalformedCase{"UnsignedOfNoBytes", "20"},
        MalformedCase{"UnsignedOf9Bytes", "2509 010203040506070809"},
        MalformedCase{"SignedOfNoBytes", "30"}, MalformedCase{"RealOf3Bytes", "43000000"},
        MalformedCase{"DoubleOf4Bytes", "5400000000"}, MalformedCase{"NullWithContent", "0100"},
        MalformedCase{"BooleanOf2", "12"}, MalformedCase{"CharacterStringWithoutCharset", "70"},
        MalformedCase{"LengthPastTheEnd", "74 0061"}, MalformedCase{"ExtendedLengthCutOff", "75"},
        MalformedCase{"TwoByteLengthCutOff", "75fe00"},
        MalformedCase{"FourByteLengthPastTheEnd", "75ff ffffffff 00"},
        MalformedCase{"BitStringUnused8", "8208ff"},
        MalformedCase{"EmptyBitStringWithUnusedBits", "8103"},
        MalformedCase{"EnumeratedOf5Bytes", "9505 0102030405"},
        MalformedCase{"DateOf3Bytes", "a3010203"}, MalformedCase{"TimeOf5Bytes", "b505 0102030405"},
        MalformedCase{"ObjectIdOf3Bytes", "c3000000"}, MalformedCase{"ReservedTag13", "d100"},
        MalformedCase{"ExtendedTagNumberCutOff", "f1"},
        MalformedCase{"ApplicationOpeningTag", "0e"},
        MalformedCase{"ContextTagWhereApplicationExpected", "0901"}),
    kOwnName);

TEST(BacnetContextTag, IsReadAsTheTypeAskedAndMayBeAbsentWhenOptional) {
    Writer w;
    w.context(0, ObjectId{2, 7});
    w.context(1, Enumerated{85});
    w.context(4, Unsigned{8});
    w.context(20, Boolean{true}); // an extended tag number
    // Hex 0c is tag 0 with the context bit 08 and length 4. Numbers above 14 don't fit in the high
    // half, so tag 20 is written as f9 14. A Boolean with a context tag takes a byte of its own,
    // here 01, and doesn't sit in the length bits.
    EXPECT_EQ(hexOf(w.bytes()), "0c0080000719554908f91401");
    Reader r(w.bytes());
    EXPECT_EQ(r.readContext(0, AppTag::ObjectId), Value(ObjectId{2, 7}));
    EXPECT_EQ(r.readContext(1, AppTag::Enumerated), Value(Enumerated{85}));
    // Tag 4 is next, so the optional tag 2 is absent. The reader must not move on, or tag 4 would
    // be lost to the read that follows.
    EXPECT_EQ(r.readContext(2, AppTag::Unsigned, true), std::nullopt);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.readContext(4, AppTag::Unsigned), Value(Unsigned{8}));
    EXPECT_EQ(r.readContext(20, AppTag::Boolean), Value(Boolean{true}));
    EXPECT_TRUE(r.atEnd());
    // The same absence without the optional flag is an error and stops the reader.
    EXPECT_EQ(r.readContext(5, AppTag::Unsigned), std::nullopt);
    EXPECT_FALSE(r.ok());
}

struct DatagramCase {
    const char* name;
    const char* bytes;
    const char* error; // empty: decodes
};

class BacnetDatagram : public ::testing::TestWithParam<DatagramCase> {};

TEST_P(BacnetDatagram, DecodesOrIsRefusedWithItsReason) {
    const DatagramCase& c = GetParam();
    const Bytes bytes = datagram(c.bytes);
    const DatagramResult d = decodeDatagram(bytes);
    if (std::string_view(c.error).empty()) {
        EXPECT_TRUE(d.datagram.has_value()) << d.error;
    } else {
        EXPECT_FALSE(d.datagram.has_value());
        EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
    }
}

// After the header comes the network part: version 01, then a control byte whose bits announce
// what follows. 20 stands for a destination, 08 for a source, 04 for an expected reply and 80 for
// a network message, which has no APDU. In WhoIs the destination is network ffff with an address
// of no bytes, then hop count ff. DestinationAddressPastTheEnd announces six address bytes and has
// two. A source must be one station, so an empty address and network ffff are both refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BacnetDatagram,
    ::testing::Values(
        DatagramCase{"WhoIs", "810b0000 0120ffff00ff 1008", ""},
        DatagramCase{"ReadProperty", "810a0000 0104 00050 10c0c000000001955", ""},
        DatagramCase{"NetworkMessage", "810a0000 0180 00", ""},
        DatagramCase{"ForwardedNpdu", "81040000 7f0000010bac 0100 1008", ""},
        DatagramCase{"NotBacnetIp", "820a0000 0100 1008", "not a BACnet/IP"},
        DatagramCase{"HeaderCutOff", "810a", "cut off"},
        DatagramCase{"BvllFunctionWithoutNpdu", "81050000 0100 1008", "without an NPDU"},
        DatagramCase{"ForwardedAddressCutOff", "81040000 7f00", "forwarded address"},
        DatagramCase{"NpduVersion2", "810a0000 0200 1008", "version"},
        DatagramCase{"ReservedControlBits", "810a0000 0140 1008", "reserved"},
        DatagramCase{"DestinationCutOff", "810a0000 0120ff", "destination"},
        DatagramCase{"DestinationAddressPastTheEnd", "810a0000 0120000106 0a00", "destination"},
        DatagramCase{"SourceOfNoAddress", "810a0000 0108000100 1008", "one station"},
        DatagramCase{"SourceBroadcastNetwork", "810a0000 0108ffff01 05 1008", "one station"},
        DatagramCase{"HopCountCutOff", "810a0000 0120000100", "hop count"},
        DatagramCase{"NoApdu", "810a0000 0100", "empty"},
        DatagramCase{"ConfirmedHeaderCutOff", "810a0000 0104 0005", "cut off"},
        DatagramCase{"SegmentedHeaderCutOff", "810a0000 0104 08050100", "cut off"},
        DatagramCase{"ReservedApduType", "810a0000 0100 8000", "reserved APDU"},
        DatagramCase{"NetworkMessageTypeCutOff", "810a0000 0180", "network message"}),
    kOwnName);

TEST(BacnetDatagram, ALengthThatDisagreesIsRefused) {
    Bytes b = datagram("810b0000 0100 1008");
    // The datagram has 8 bytes. The length now says 9, one more than came, and after the next
    // change 7, one fewer; both have to be refused.
    b[3] = static_cast<std::uint8_t>(b[3] + 1);
    EXPECT_NE(decodeDatagram(b).error.find("length"), std::string::npos);
    b[3] = static_cast<std::uint8_t>(b[3] - 2);
    EXPECT_NE(decodeDatagram(b).error.find("length"), std::string::npos);
}

TEST(BacnetDatagram, ARoutedRequestKeepsItsSourceAndTheAnswerGoesBackThroughTheRouter) {
    // Control byte 2c is 20 + 08 + 04: both addresses are there and a reply is expected. The
    // destination comes first, 0005 01 09, then the source, 0001 02 aabb, and the hop count fe
    // stands after both.
    const DatagramResult d = decodeDatagram(
        datagram("810a0000 012c 0005 01 09 0001 02 aabb fe 00050c0c 0c000000001955"));
    ASSERT_TRUE(d.datagram) << d.error;
    EXPECT_EQ(d.datagram->npdu.destinationNetwork, 5);
    EXPECT_EQ(d.datagram->npdu.destinationAddress, Bytes{9});
    EXPECT_EQ(d.datagram->npdu.sourceNetwork, 1);
    EXPECT_EQ(d.datagram->npdu.sourceAddress, (Bytes{0xaa, 0xbb}));
    EXPECT_EQ(d.datagram->npdu.hopCount, 0xfe);
    EXPECT_TRUE(d.datagram->npdu.expectingReply);
    ASSERT_TRUE(d.datagram->apdu);
    EXPECT_EQ(d.datagram->apdu->type, PduType::ConfirmedRequest);
    EXPECT_EQ(d.datagram->apdu->maxApduCode, 5);
    EXPECT_EQ(d.datagram->apdu->invokeId, 0x0c);
    EXPECT_EQ(d.datagram->apdu->service, 0x0c);
    EXPECT_EQ(hexOf(d.datagram->apdu->data), "0c000000001955");

    // The request's source becomes the answer's destination, so the router can pass the answer on
    // to the station behind it.
    Npdu answer;
    answer.destinationNetwork = 1;
    answer.destinationAddress = {0xaa, 0xbb};
    Apdu ack;
    ack.type = PduType::SimpleAck;
    ack.invokeId = 0x0c;
    ack.service = 15;
    // The length is 4 + 8 + 3 = 15, hex 0f. The hop count was not set above and goes out as ff.
    // With false the function is 0a, to one receiver; with true it is a broadcast.
    EXPECT_EQ(hexOf(encodeDatagram(false, answer, ack)),
              hexOf(hex("810a000f 0120 0001 02 aabb ff 200c0f")));
}

TEST(BacnetDatagram, EveryApduTypeEncodesToWhatDecodesBack) {
    const PduType types[] = {PduType::ConfirmedRequest,
                             PduType::UnconfirmedRequest,
                             PduType::SimpleAck,
                             PduType::ComplexAck,
                             PduType::Error,
                             PduType::Reject,
                             PduType::Abort};
    for (const PduType type : types) {
        // The fields are filled alike for each type, though not each type has room for them all;
        // the checks below ask for a field back only where the type carries it.
        Apdu a;
        a.type = type;
        a.invokeId = 77;
        a.service = 12;
        a.maxApduCode = 3;
        a.server = type == PduType::Abort;
        a.data = {0x09, 0x01};
        const DatagramResult d = decodeDatagram(encodeDatagram(true, Npdu{}, a));
        ASSERT_TRUE(d.datagram) << static_cast<int>(type) << ": " << d.error;
        ASSERT_TRUE(d.datagram->apdu);
        const Apdu& back = *d.datagram->apdu;
        EXPECT_EQ(d.datagram->function, BvllFunction::OriginalBroadcast);
        EXPECT_EQ(back.type, type);
        EXPECT_EQ(back.service, 12);
        EXPECT_EQ(back.data, a.data);
        if (type != PduType::UnconfirmedRequest) {
            EXPECT_EQ(back.invokeId, 77);
        }
        if (type == PduType::ConfirmedRequest) {
            EXPECT_EQ(back.maxApduCode, 3);
        }
        if (type == PduType::Abort) {
            EXPECT_TRUE(back.server);
        }
    }
}

TEST(BacnetMaxApdu, CodesGiveTheirSizesAndReservedCodesNone) {
    // Only codes 0 to 5 have a size; the 0 for codes 6 and 7 lets a caller tell a reserved code
    // from a real limit.
    const std::size_t sizes[] = {50, 128, 206, 480, 1024, 1476, 0, 0};
    for (std::uint8_t code = 0; code < 8; ++code) EXPECT_EQ(maxApduBytes(code), sizes[code]);
}

struct RequestCase {
    const char* name;
    int service; // 12 ReadProperty, 14 ReadPropertyMultiple, 15 WriteProperty, 5 SubscribeCOV,
                 // 8 Who-Is, 7 Who-Has
    const char* body;
    int reject; // -1: accepted
};

bool parses(int service, const Bytes& body, RequestFault& f) {
    // The parsers return different types that share the members fault and request, so one generic
    // lambda serves them all.
    const auto take = [&](const auto& parsed) {
        f = parsed.fault;
        return parsed.request.has_value();
    };
    switch (service) {
    case 12:
        return take(parseReadProperty(body));
    case 14:
        return take(parseReadPropertyMultiple(body));
    case 15:
        return take(parseWriteProperty(body));
    case 5:
        return take(parseSubscribeCov(body));
    case 8:
        return take(parseWhoIs(body));
    case 7:
        return take(parseWhoHas(body));
    }
    return false;
}

class BacnetRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(BacnetRequest, IsReadOrRejectedForItsReason) {
    const RequestCase& c = GetParam();
    RequestFault f;
    const bool ok = parses(c.service, hex(c.body), f);
    if (c.reject < 0) {
        EXPECT_TRUE(ok) << f.why;
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(static_cast<int>(f.reason), c.reject) << f.why;
    }
}

constexpr int kInvalidTag = 4, kMissing = 5, kOutOfRange = 6, kTooMany = 7, kInvalidDataType = 3;

// In WriteProperty 0c00400000 is the object, 1955 property 85, 3e and 3f enclose the value, here
// 44 42c80000 for 100.0, and 4908 is priority 8. Priority 16 is the highest allowed, so 17 (hex
// 11) is refused, as is 0. SubscribeCov without tags 2 and 3 is a cancel, while a lifetime alone
// lacks tag 2. Who-Is takes both limits or neither; 3fffff is the highest instance and 400000 one
// too many.
INSTANTIATE_TEST_SUITE_P(
    Table, BacnetRequest,
    ::testing::Values(
        RequestCase{"ReadProperty", 12, "0c00000005 1955", -1},
        RequestCase{"ReadPropertyWithIndex", 12, "0c02001267 194c 2900", -1},
        RequestCase{"ReadPropertyWithoutProperty", 12, "0c00000005", kInvalidTag},
        RequestCase{"ReadPropertyWithTrailingData", 12, "0c00000005 1955 00", kTooMany},
        RequestCase{"ReadPropertyIndexAll", 12, "0c00000005 1955 2cffffffff", kInvalidTag},
        RequestCase{"ReadPropertyMultiple", 14, "0c00000005 1e0955 096f1f 0c02001267 1e09081f", -1},
        RequestCase{"ReadPropertyMultipleNoProperties", 14, "0c00000005 1e1f", kMissing},
        RequestCase{"ReadPropertyMultipleUnclosed", 14, "0c00000005 1e0955", kInvalidTag},
        RequestCase{"ReadPropertyMultipleEmpty", 14, "", kMissing},
        RequestCase{"WriteProperty", 15, "0c00400000 1955 3e4442c800003f 4908", -1},
        RequestCase{"WritePropertyNull", 15, "0c00400000 1955 3e003f", -1},
        RequestCase{"WritePropertyPriority16", 15, "0c00400000 1955 3e003f 4910", -1},
        RequestCase{"WritePropertyPriority0", 15, "0c00400000 1955 3e003f 4900", kOutOfRange},
        RequestCase{"WritePropertyPriority17", 15, "0c00400000 1955 3e003f 4911", kOutOfRange},
        RequestCase{"WritePropertyNoValue", 15, "0c00400000 1955 3e3f", kMissing},
        RequestCase{"WritePropertyUnclosed", 15, "0c00400000 1955 3e00", kInvalidTag},
        RequestCase{"WritePropertyConstructedValue", 15, "0c00400000 1955 3e0e0f3f",
                    kInvalidDataType},
        RequestCase{"SubscribeCov", 5, "0901 1c00400000 2901 3978", -1},
        RequestCase{"SubscribeCovCancel", 5, "0901 1c00400000", -1},
        RequestCase{"SubscribeCovLifetimeAlone", 5, "0901 1c00400000 3978", kMissing},
        RequestCase{"WhoIsAll", 8, "", -1}, RequestCase{"WhoIsRange", 8, "0900 1a1267", -1},
        RequestCase{"WhoIsLowAlone", 8, "0900", kInvalidTag},
        RequestCase{"WhoIsHighestInstance", 8, "0900 1b3fffff", -1},
        RequestCase{"WhoIsPastHighestInstance", 8, "0900 1b400000", kOutOfRange},
        RequestCase{"WhoHasName", 7, "3d0800 70756d7052756e", -1},
        RequestCase{"WhoHasObject", 7, "0900 1a1267 2c00000005", -1},
        RequestCase{"WhoHasNothing", 7, "", kInvalidTag}),
    kOwnName);

TEST(BacnetAnswer, ReadPropertyMultipleAckHoldsValuesAndErrors) {
    const Bytes b = encodeReadPropertyMultipleAck(
        {{ObjectId{0, 5},
          {{{85, kNoArrayIndex}, {Real{1.5f}}, std::nullopt},
           {{87, 3}, {}, ServiceError{ErrorClass::Property, ErrorCode::UnknownProperty}}}}});
    // Property 85 has no index, so tag 3 is left out, and its value 1.5 stands between 4e and 4f.
    // Property 87 has index 3, written 3903, and in place of a value the error between 5e and 5f,
    // class 2 and code 32 (hex 20).
    EXPECT_EQ(hexOf(b), hexOf(hex("0c00000005 1e 2955 4e443fc000004f 2957 3903 5e91029120 5f 1f")));
}

TEST(BacnetAnswer, IAmAndReadPropertyAckAndErrorReadBack) {
    const std::optional<IAm> iam = parseIAm(encodeIAm(ObjectId{8, 4711}, 1476, 3, 0));
    ASSERT_TRUE(iam);
    EXPECT_EQ(iam->device, (ObjectId{8, 4711}));
    EXPECT_EQ(iam->maxApdu, 1476u);
    EXPECT_EQ(iam->segmentation, 3u);
    const std::optional<std::vector<Value>> values =
        parseReadPropertyAck(encodeReadPropertyAck(ObjectId{0, 1}, {85, kNoArrayIndex}, {Real{2}}));
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, std::vector<Value>{Real{2}});
    EXPECT_EQ(parseError(encodeError({ErrorClass::Object, ErrorCode::UnknownObject})),
              (ServiceError{ErrorClass::Object, ErrorCode::UnknownObject}));
    // An error needs both a class and a code; with one value alone nothing is returned.
    EXPECT_EQ(parseError(hex("9101")), std::nullopt);
}

} // namespace
} // namespace lintara::bacnet::wire
