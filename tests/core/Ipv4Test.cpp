// The two rules for dotted IPv4 text: a table cell's, and an address handed to the network.
#include "core/common/Ipv4.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lintara {
namespace {

// Two readings of dotted text are covered. parseIpv4() goes on after a bad octet: it gives 0 for
// that octet, keeps the ones it can read and clears valid. parsePlainIpv4() is all or nothing and
// returns an empty optional for a text it does not accept.
TEST(Ipv4Test, TableCellRuleReadsFourOctetsStepByStep) {
    struct Case {
        const char* text;
        bool error;
        std::array<int, 4> octets;
    };
    const std::vector<Case> cases = {
        {"10.0.0.1", false, {10, 0, 0, 1}},
        {"192.168.1.125", false, {192, 168, 1, 125}},
        {"255.255.255.255", false, {255, 255, 255, 255}},
        // The third step finds no dot and reads nothing; the fourth reads what is left.
        {"192.168.1", true, {192, 168, 0, 1}},
        {"1.2.3.4.5", true, {1, 2, 3, 0}},
        {"256.1.1.1", true, {0, 1, 1, 1}},
        {"1.2.3.-1", true, {1, 2, 3, 0}},
        {"", true, {0, 0, 0, 0}},
        {" 1.2.3.4", true, {0, 2, 3, 4}},
        {"1.2.3.4 ", true, {1, 2, 3, 0}},
        {"1..2.3", true, {1, 0, 2, 3}},
        {"a.b.c.d", true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const Ipv4Address ip = parseIpv4(c.text);
        EXPECT_EQ(!ip.valid, c.error);
        EXPECT_EQ(ip.octets, c.octets);
    }
}

TEST(Ipv4Test, PlainRuleAcceptsOnlyPlainDottedDecimal) {
    using Bytes = std::array<std::uint8_t, 4>;
    // Three digits are the most an octet may have, so 010 is accepted and 0001 is not, although
    // its value would fit. Blanks, signs, hex and trailing text are refused.
    const std::pair<const char*, std::optional<Bytes>> cases[] = {
        {"127.0.0.1", Bytes{127, 0, 0, 1}}, {"255.255.255.255", Bytes{255, 255, 255, 255}},
        {"010.0.0.1", Bytes{10, 0, 0, 1}}, // decimal, never octal
        {"127.0.0", std::nullopt},          {"127.0.0.1.", std::nullopt},
        {"127.0.0.1.1", std::nullopt},      {".127.0.0", std::nullopt},
        {"127.0.0.256", std::nullopt},      {"127.0.0.0001", std::nullopt},
        {" 127.0.0.1", std::nullopt},       {"127.0.0.+1", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},       {"-1.0.0.1", std::nullopt},
        {"127.0.0.1 -c 9", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parsePlainIpv4(text), expected);
        if (expected) {
            EXPECT_EQ(parsePlainIpv4(formatIpv4(*expected)), expected);
        }
    }
}

} // namespace
} // namespace lintara
