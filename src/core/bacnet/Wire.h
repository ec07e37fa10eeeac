#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// BACnet's tagged encoding: the primitive values, application and context tags, and a reader
// that checks every length against what is left, so a malformed datagram gives an error value.
namespace lintara::bacnet::wire {

using Bytes = std::vector<std::uint8_t>;

struct Null {
    bool operator==(const Null&) const = default;
};
struct Boolean {
    bool value = false;
    bool operator==(const Boolean&) const = default;
};
struct Unsigned {
    std::uint64_t value = 0;
    bool operator==(const Unsigned&) const = default;
};
struct Signed {
    std::int64_t value = 0;
    bool operator==(const Signed&) const = default;
};
struct Real {
    float value = 0;
    bool operator==(const Real&) const = default;
};
struct Double {
    double value = 0;
    bool operator==(const Double&) const = default;
};
struct OctetString {
    Bytes bytes;
    bool operator==(const OctetString&) const = default;
};
inline constexpr std::uint8_t kUtf8 = 0;
struct CharacterString {
    std::string text;
    std::uint8_t charset = kUtf8;
    bool operator==(const CharacterString&) const = default;
};
// Bits in order, bit 0 first (the most significant bit of the first content byte).
struct BitString {
    std::vector<bool> bits;
    bool operator==(const BitString&) const = default;
};
struct Enumerated {
    std::uint32_t value = 0;
    bool operator==(const Enumerated&) const = default;
};
// 255 in a field means "any"; year counts from 1900.
struct Date {
    std::uint8_t year = 255, month = 255, day = 255, weekday = 255;
    bool operator==(const Date&) const = default;
};
struct Time {
    std::uint8_t hour = 255, minute = 255, second = 255, hundredths = 255;
    bool operator==(const Time&) const = default;
};
inline constexpr std::uint32_t kMaxInstance = 0x3FFFFF;
struct ObjectId {
    std::uint16_t type = 0;     // 10 bits
    std::uint32_t instance = 0; // 22 bits
    auto operator<=>(const ObjectId&) const = default;
};

// The variant's index is the application tag number.
using Value = std::variant<Null, Boolean, Unsigned, Signed, Real, Double, OctetString,
                           CharacterString, BitString, Enumerated, Date, Time, ObjectId>;
enum class AppTag : std::uint8_t {
    Null = 0,
    Boolean,
    Unsigned,
    Signed,
    Real,
    Double,
    OctetString,
    CharacterString,
    BitString,
    Enumerated,
    Date,
    Time,
    ObjectId
};
inline AppTag tagOf(const Value& v) { return static_cast<AppTag>(v.index()); }

struct Tag {
    enum class Kind : std::uint8_t { Primitive, Opening, Closing };
    std::uint8_t number = 0;
    bool context = false;
    Kind kind = Kind::Primitive;
    std::uint32_t length = 0; // content bytes; for an application Boolean its value
};

// Reads tagged data front to back. The first fault stops it: every later call fails and
// `error()` keeps the first reason.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    std::size_t remaining() const { return ok() ? data_.size() - pos_ : 0; }
    bool fail(const char* why);

    // The next tag without taking it.
    std::optional<Tag> peekTag();
    bool readTag(Tag& tag);
    // Takes `count` content bytes.
    bool take(std::size_t count, std::span<const std::uint8_t>& out);

    // An application-tagged value.
    bool readValue(Value& out);
    // A context-tagged primitive `number` read as `type`; `optional` lets it be absent (then
    // nothing is taken and the result is std::nullopt without a fault).
    std::optional<Value> readContext(std::uint8_t number, AppTag type, bool optional = false);
    // Whether the next tag is the context opening or closing tag `number`; takes it if so.
    bool takeOpening(std::uint8_t number);
    bool takeClosing(std::uint8_t number);
    bool nextIsOpening(std::uint8_t number);
    bool nextIsClosing(std::uint8_t number);
    bool nextIsContext(std::uint8_t number);

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::string error_;
};

// The content of a primitive of type `type`: a value, or a fault's reason.
struct Decoded {
    std::optional<Value> value;
    const char* error = nullptr;
};
Decoded decodePrimitive(AppTag type, std::span<const std::uint8_t> content, std::uint32_t lvt);

class Writer {
public:
    Bytes& bytes() { return out_; }
    const Bytes& bytes() const { return out_; }

    void value(const Value& v);                        // application-tagged
    void context(std::uint8_t number, const Value& v); // context-tagged primitive
    void opening(std::uint8_t number);
    void closing(std::uint8_t number);
    void raw(std::span<const std::uint8_t> data) {
        out_.insert(out_.end(), data.begin(), data.end());
    }

private:
    void tag(std::uint8_t number, bool context, std::uint32_t length);
    Bytes out_;
};

// The content bytes of a value and its tag's length field (an application Boolean has none).
Bytes encodeContent(const Value& v);

} // namespace lintara::bacnet::wire
