/*
 * Converts between Value and BACnet's tagged bytes. Reading goes from a tag through a
 * bounds-checked slice of content to decodePrimitive, which knows nothing of position or tags;
 * writing goes from encodeContent to a tag carrying the content's length. Reader shares one
 * position and one error among its methods: once the error is set, reads do nothing, so a caller
 * may chain several and check at the end. Peeking leaves both untouched. Booleans cut across both
 * directions, since their application form keeps the value in the tag and their context form in a
 * content byte.
 */
#include "core/bacnet/Wire.h"

#include <bit>
#include <cstring>

namespace lintara::bacnet::wire {

namespace {

std::uint64_t bigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t v = 0;
    for (const std::uint8_t b : bytes) v = (v << 8) | b;
    return v;
}

// Writes the lowest `count` bytes, highest first: 300 with a count of 2 gives 01 2C. Callers pass
// at most 8, as a larger count would shift by 64 bits or more.
void appendBigEndian(Bytes& out, std::uint64_t v, std::size_t count) {
    for (std::size_t i = count; i-- > 0;) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Fewest bytes that hold the value, and at least one, so 0 still has a content byte. 255 takes one
// byte and 256 two. The limit of 8 also keeps the shift below 64.
std::size_t unsignedSize(std::uint64_t v) {
    std::size_t n = 1;
    while (n < 8 && (v >> (8 * n)) != 0) ++n;
    return n;
}

// Fewest bytes whose two's complement range holds the value: -128 fits in one, while 128 needs two
// because a single 0x80 would read back as -128. Eight bytes are returned without a test, since
// that range covers the whole type.
std::size_t signedSize(std::int64_t v) {
    for (std::size_t n = 1; n < 8; ++n) {
        const std::int64_t low = -(std::int64_t{1} << (8 * n - 1));
        const std::int64_t high = (std::int64_t{1} << (8 * n - 1)) - 1;
        if (v >= low && v <= high) return n;
    }
    return 8;
}

} // namespace

// Checks the content's size per type before touching a byte, and returns either a value or a
// reason. `lvt` matters only for a Boolean without content.
Decoded decodePrimitive(AppTag type, std::span<const std::uint8_t> c, std::uint32_t lvt) {
    const std::size_t n = c.size();
    switch (type) {
    case AppTag::Null:
        if (n != 0) return {std::nullopt, "a Null has content"};
        return {Null{}, nullptr};
    case AppTag::Boolean:
        // An application Boolean carries its value in the tag; a context one in one byte.
        if (n == 0) {
            if (lvt > 1) return {std::nullopt, "a Boolean is 0 or 1"};
            return {Boolean{lvt == 1}, nullptr};
        }
        if (n != 1 || c[0] > 1) return {std::nullopt, "a Boolean is one byte, 0 or 1"};
        return {Boolean{c[0] == 1}, nullptr};
    case AppTag::Unsigned:
        if (n < 1 || n > 8) return {std::nullopt, "an Unsigned takes 1 to 8 bytes"};
        return {Unsigned{bigEndian(c)}, nullptr};
    case AppTag::Signed: {
        if (n < 1 || n > 8) return {std::nullopt, "a Signed takes 1 to 8 bytes"};
        std::uint64_t raw = bigEndian(c);
        // Extends the sign over the bytes that were not sent: a lone FF becomes -1. Eight bytes
        // need no filling, and shifting by 64 would be undefined.
        if (n < 8 && (c[0] & 0x80) != 0) raw |= ~std::uint64_t{0} << (8 * n);
        return {Signed{static_cast<std::int64_t>(raw)}, nullptr};
    }
    case AppTag::Real:
        if (n != 4) return {std::nullopt, "a Real takes 4 bytes"};
        return {Real{std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(c)))}, nullptr};
    case AppTag::Double:
        if (n != 8) return {std::nullopt, "a Double takes 8 bytes"};
        return {Double{std::bit_cast<double>(bigEndian(c))}, nullptr};
    case AppTag::OctetString:
        return {OctetString{Bytes(c.begin(), c.end())}, nullptr};
    case AppTag::CharacterString:
        if (n < 1) return {std::nullopt, "a CharacterString lacks its character set"};
        // The first byte is the character set and the rest is text, kept as received without
        // conversion; a lone character set byte gives an empty string.
        return {CharacterString{std::string(c.begin() + 1, c.end()), c[0]}, nullptr};
    case AppTag::BitString: {
        if (n < 1) return {std::nullopt, "a BitString lacks its unused-bits count"};
        const std::uint8_t unused = c[0];
        // Unused bits can only be in the last byte, so at most 7, and none when no byte follows.
        // This also keeps the subtraction below from wrapping under zero.
        if (unused > 7 || (n == 1 && unused != 0))
            return {std::nullopt, "a BitString's unused-bits count is wrong"};
        BitString b;
        // For content 05 A0 this is 8 - 5 = 3 bits, read from the top of A0 as 1, 0, 1.
        const std::size_t count = (n - 1) * 8 - unused;
        b.bits.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            b.bits.push_back(((c[1 + i / 8] >> (7 - i % 8)) & 1) != 0);
        return {std::move(b), nullptr};
    }
    case AppTag::Enumerated:
        // Four bytes is the limit because the value is held in 32 bits, unlike an Unsigned.
        if (n < 1 || n > 4) return {std::nullopt, "an Enumerated takes 1 to 4 bytes"};
        return {Enumerated{static_cast<std::uint32_t>(bigEndian(c))}, nullptr};
    case AppTag::Date:
        if (n != 4) return {std::nullopt, "a Date takes 4 bytes"};
        return {Date{c[0], c[1], c[2], c[3]}, nullptr};
    case AppTag::Time:
        if (n != 4) return {std::nullopt, "a Time takes 4 bytes"};
        return {Time{c[0], c[1], c[2], c[3]}, nullptr};
    case AppTag::ObjectId: {
        if (n != 4) return {std::nullopt, "an ObjectIdentifier takes 4 bytes"};
        const auto raw = static_cast<std::uint32_t>(bigEndian(c));
        // The upper 10 bits are the type and the lower 22 the instance: 02 00 00 01 is type 8,
        // instance 1.
        return {ObjectId{static_cast<std::uint16_t>(raw >> 22), raw & kMaxInstance}, nullptr};
    }
    }
    return {std::nullopt, "an unknown application tag"};
}

Bytes encodeContent(const Value& v) {
    Bytes out;
    switch (tagOf(v)) {
    case AppTag::Null:
        break;
    case AppTag::Boolean:
        // Only the context form uses this byte; Writer::value puts an application Boolean in the
        // tag and never gets here.
        out.push_back(std::get<Boolean>(v).value ? 1 : 0);
        break;
    case AppTag::Unsigned: {
        const std::uint64_t u = std::get<Unsigned>(v).value;
        appendBigEndian(out, u, unsignedSize(u));
        break;
    }
    case AppTag::Signed: {
        const std::int64_t s = std::get<Signed>(v).value;
        appendBigEndian(out, static_cast<std::uint64_t>(s), signedSize(s));
        break;
    }
    case AppTag::Real:
        appendBigEndian(out, std::bit_cast<std::uint32_t>(std::get<Real>(v).value), 4);
        break;
    case AppTag::Double:
        appendBigEndian(out, std::bit_cast<std::uint64_t>(std::get<Double>(v).value), 8);
        break;
    case AppTag::OctetString:
        return std::get<OctetString>(v).bytes;
    case AppTag::CharacterString: {
        const CharacterString& s = std::get<CharacterString>(v);
        out.push_back(s.charset);
        out.insert(out.end(), s.text.begin(), s.text.end());
        break;
    }
    case AppTag::BitString: {
        const std::vector<bool>& bits = std::get<BitString>(v).bits;
        const std::size_t bytes = (bits.size() + 7) / 8;
        out.assign(1 + bytes, 0);
        // Ten bits need two bytes and leave 2 * 8 - 10 = 6 unused. An empty string gives a single
        // 0, which the decoder accepts.
        out[0] = static_cast<std::uint8_t>(bytes * 8 - bits.size());
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) out[1 + i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        break;
    }
    case AppTag::Enumerated: {
        const std::uint32_t e = std::get<Enumerated>(v).value;
        appendBigEndian(out, e, unsignedSize(e));
        break;
    }
    case AppTag::Date: {
        const Date& d = std::get<Date>(v);
        for (const std::uint8_t b : {d.year, d.month, d.day, d.weekday}) out.push_back(b);
        break;
    }
    case AppTag::Time: {
        const Time& t = std::get<Time>(v);
        for (const std::uint8_t b : {t.hour, t.minute, t.second, t.hundredths}) out.push_back(b);
        break;
    }
    case AppTag::ObjectId: {
        const ObjectId& o = std::get<ObjectId>(v);
        // The masks keep an instance wider than 22 bits from running into the type's bits.
        appendBigEndian(out, (std::uint32_t{o.type} & 0x3FF) << 22 | (o.instance & kMaxInstance),
                        4);
        break;
    }
    }
    return out;
}

bool Reader::fail(const char* why) {
    // Later failures are often consequences of the first, so only the first reason is kept.
    // Returning false lets callers write `return fail(...)`.
    if (error_.empty()) error_ = why;
    return false;
}

std::optional<Tag> Reader::peekTag() {
    if (!ok()) return std::nullopt;
    const std::size_t saved = pos_;
    Tag tag;
    const bool read = readTag(tag);
    pos_ = saved;
    if (!read) {
        // A malformed tag counts as "no such tag" when only peeking. The fault is not lost: the
        // position is unchanged, so a later readTag meets it again. An error from before the peek
        // never reaches this line and stays set.
        error_.clear();
        return std::nullopt;
    }
    return tag;
}

// Splits the first byte into number, context bit and length field: 2A is context tag 2 with two
// content bytes. Works on a local position and stores it only on success, so a failed read leaves
// the reader where it was. The content itself is left for take.
bool Reader::readTag(Tag& tag) {
    if (!ok()) return false;
    std::size_t p = pos_;
    const auto next = [&](std::uint8_t& b) {
        if (p >= data_.size()) return false;
        b = data_[p++];
        return true;
    };
    std::uint8_t first = 0;
    if (!next(first)) return fail("a tag is missing");
    tag.number = static_cast<std::uint8_t>(first >> 4);
    tag.context = (first & 0x08) != 0;
    // Number 15 in the upper four bits is an escape: the real number is in the next byte, which
    // comes before any extended length.
    if (tag.number == 15 && !next(tag.number)) return fail("an extended tag number is cut off");
    const std::uint8_t lvt = first & 0x07;
    tag.kind = Tag::Kind::Primitive;
    tag.length = lvt;
    if (lvt == 6 || lvt == 7) {
        if (!tag.context) return fail("an application tag cannot open or close");
        tag.kind = lvt == 6 ? Tag::Kind::Opening : Tag::Kind::Closing;
        tag.length = 0;
    } else if (lvt == 5) {
        std::uint8_t b = 0;
        if (!next(b)) return fail("an extended length is cut off");
        if (b < 254) {
            tag.length = b;
        } else {
            // A length byte of 254 announces two more length bytes and 255 four; FE 01 2C means
            // 300.
            const std::size_t count = b == 254 ? 2 : 4;
            if (data_.size() - p < count) return fail("an extended length is cut off");
            tag.length = static_cast<std::uint32_t>(bigEndian(data_.subspan(p, count)));
            p += count;
        }
    }
    // An application Boolean's length field is its value, with no content.
    const bool boolean = !tag.context && tag.number == 1 && tag.kind == Tag::Kind::Primitive;
    // Compares with what is left instead of adding to the position, so a huge length cannot
    // overflow. The Boolean is exempt because a true one, 11, as the last byte has a length of 1
    // and nothing after it.
    if (!boolean && tag.kind == Tag::Kind::Primitive && tag.length > data_.size() - p)
        return fail("a tag's length runs past the end");
    pos_ = p;
    return true;
}

bool Reader::take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (!ok()) return false;
    if (count > data_.size() - pos_) return fail("data runs past the end");
    out = data_.subspan(pos_, count);
    pos_ += count;
    return true;
}

bool Reader::readValue(Value& out) {
    Tag tag;
    if (!readTag(tag)) return false;
    if (tag.context || tag.kind != Tag::Kind::Primitive) return fail("an application tag expected");
    if (tag.number > static_cast<std::uint8_t>(AppTag::ObjectId))
        return fail("a reserved application tag");
    const auto type = static_cast<AppTag>(tag.number);
    std::span<const std::uint8_t> content;
    // A Boolean takes no content, so its value reaches decodePrimitive through the tag's length
    // with an empty span.
    if (type != AppTag::Boolean && !take(tag.length, content)) return false;
    Decoded d = decodePrimitive(type, content, tag.length);
    if (!d.value) return fail(d.error);
    out = std::move(*d.value);
    return true;
}

// An optional parameter that is absent and a read that failed both give std::nullopt; ok() tells
// them apart. A different tag number also counts as absent and is left in place for the next read.
std::optional<Value> Reader::readContext(std::uint8_t number, AppTag type, bool optional) {
    const std::optional<Tag> tag = peekTag();
    if (!tag || !tag->context || tag->number != number || tag->kind != Tag::Kind::Primitive) {
        if (!optional) fail("a context tag is missing or out of order");
        return std::nullopt;
    }
    Tag taken;
    readTag(taken);
    std::span<const std::uint8_t> content;
    if (!take(taken.length, content)) return std::nullopt;
    // Without this check decodePrimitive would take the empty content for the application form and
    // read the length 0 as false.
    if (type == AppTag::Boolean && content.empty()) {
        fail("a context Boolean has no content");
        return std::nullopt;
    }
    Decoded d = decodePrimitive(type, content, taken.length);
    if (!d.value) {
        fail(d.error);
        return std::nullopt;
    }
    return std::move(d.value);
}

bool Reader::nextIsOpening(std::uint8_t number) {
    const std::optional<Tag> t = peekTag();
    return t && t->context && t->number == number && t->kind == Tag::Kind::Opening;
}

bool Reader::nextIsClosing(std::uint8_t number) {
    const std::optional<Tag> t = peekTag();
    return t && t->context && t->number == number && t->kind == Tag::Kind::Closing;
}

bool Reader::nextIsContext(std::uint8_t number) {
    const std::optional<Tag> t = peekTag();
    return t && t->context && t->number == number && t->kind == Tag::Kind::Primitive;
}

bool Reader::takeOpening(std::uint8_t number) {
    if (!nextIsOpening(number)) return fail("an opening tag is missing");
    Tag t;
    return readTag(t);
}

bool Reader::takeClosing(std::uint8_t number) {
    if (!nextIsClosing(number)) return fail("a closing tag is missing");
    Tag t;
    return readTag(t);
}

// Picks the shortest form for number and length. Eleven bytes of an application CharacterString
// get 75 0B, and 300 bytes get 75 FE 01 2C.
void Writer::tag(std::uint8_t number, bool context, std::uint32_t length) {
    // Remembers an index rather than a reference, because a later push_back may move the buffer.
    // The first byte goes out early and gets its length bits once any extended number follows it.
    const std::size_t at = out_.size();
    std::uint8_t first = context ? 0x08 : 0x00;
    if (number < 15) {
        first |= static_cast<std::uint8_t>(number << 4);
        out_.push_back(first);
    } else {
        first |= 0xF0;
        out_.push_back(first);
        out_.push_back(number);
    }
    if (length <= 4) {
        out_[at] |= static_cast<std::uint8_t>(length);
    } else {
        out_[at] |= 5;
        // 254 and 255 are markers for the longer forms, so a length of 254 itself already takes
        // the two-byte form.
        if (length < 254) {
            out_.push_back(static_cast<std::uint8_t>(length));
        } else if (length <= 0xFFFF) {
            out_.push_back(254);
            appendBigEndian(out_, length, 2);
        } else {
            out_.push_back(255);
            appendBigEndian(out_, length, 4);
        }
    }
}

void Writer::value(const Value& v) {
    const auto number = static_cast<std::uint8_t>(v.index());
    if (tagOf(v) == AppTag::Boolean) {
        tag(number, false, std::get<Boolean>(v).value ? 1 : 0);
        return;
    }
    const Bytes content = encodeContent(v);
    tag(number, false, static_cast<std::uint32_t>(content.size()));
    raw(content);
}

// A context tag carries no type, so the reader must know from `number` which type to expect. A
// Boolean goes out with one content byte here, as readContext demands.
void Writer::context(std::uint8_t number, const Value& v) {
    const Bytes content = encodeContent(v);
    tag(number, true, static_cast<std::uint32_t>(content.size()));
    raw(content);
}

void Writer::opening(std::uint8_t number) {
    if (number < 15) {
        // 0x0E is the context bit plus 6 in the length field, which readTag takes as opening; tag
        // 3 opens with 3E. Each opening needs a closing of the same number, and nothing here
        // checks the pairing.
        out_.push_back(static_cast<std::uint8_t>(number << 4 | 0x0E));
    } else {
        out_.push_back(0xFE);
        out_.push_back(number);
    }
}

void Writer::closing(std::uint8_t number) {
    if (number < 15) {
        out_.push_back(static_cast<std::uint8_t>(number << 4 | 0x0F));
    } else {
        out_.push_back(0xFF);
        out_.push_back(number);
    }
}

} // namespace lintara::bacnet::wire
