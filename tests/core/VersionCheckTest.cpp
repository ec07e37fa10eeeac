#include "core/common/Text.h"
#include "core/product/ProductTypes.h"
#include "core/update/VersionCheck.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace lintara {
namespace {

struct AnswerCase {
    std::string answer;
    int number; // what the trimmed answer converts to
    bool newer; // against this product's own version 1.303
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.answer); }

class ServerAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ServerAnswer, ConvertsAndComparesWithTheOwnVersion) {
    const AnswerCase& c = GetParam();
    EXPECT_EQ(versionNumber(trim(c.answer)), c.number) << c.answer;
    EXPECT_EQ(isNewerVersion(c.answer, productInfo().versionChecked), c.newer) << c.answer;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerAnswer,
    ::testing::Values(
        AnswerCase{"VER. 0.000", 0, false}, // nothing published
        AnswerCase{"ver. 0.000\r\n", 0, false},
        AnswerCase{"VER. 1.303", 1303, false}, // the own version
        AnswerCase{"VER. 1.304", 1304, true},
        AnswerCase{"  VER. 1.305 \r\n", 1305, true}, // blanks and line end around it
        AnswerCase{"1.400", 1400, true},             // no prefix: the whole text
        AnswerCase{"VER. 1.3", -1, false},           // too short
        AnswerCase{"VER. 1.30", -1, false},
        AnswerCase{"VER. 10.001", -1, false}, // two-digit major versions are not read
        AnswerCase{"VER. 1,999", 1999, true}, // the second character is never looked at
        AnswerCase{"VER. 1.3a4", -1, false}, AnswerCase{"VER. -1.303", -1, false},
        AnswerCase{"VER. 2.000 beta", 2000, true}, // what follows the version is not read
        AnswerCase{"VER.  2.000", 2000, true},     // trimmed after the first blank
        AnswerCase{"<html><body>Not Found</body></html>", -1, false},
        AnswerCase{"<!DOCTYPE html>\n<html>\n<head><title>500 Internal Error</title>", -1, false},
        AnswerCase{"", -1, false}, AnswerCase{" \t\r\n", -1, false},
        AnswerCase{"VER. 1\xC3\xA9"
                   "999",
                   1999, true}, // "é" is one character, not two bytes
        AnswerCase{"VER. 1.\xC0\xB3"
                   "99",
                   -1, false}, // overlong "3": not UTF-8
        AnswerCase{"VER. 1.3\xFF"
                   "99",
                   -1, false}), // stray byte: not UTF-8
    [](const auto& info) { return test::caseName(info.index, info.param.answer); });

TEST(OwnVersion, IsReadLikeAnAnswer) {
    EXPECT_EQ(versionNumber("1.303"), 1303);
    // An own version that cannot be read never announces an update.
    EXPECT_FALSE(isNewerVersion("VER. 9.999", "1.3"));
}

TEST(UpdateAddresses, VersionQueryAndDownloadPageOfThisProduct) {
    EXPECT_EQ(versionQueryTarget(productInfo()), "/home/download/GetversionSW.asp?nomesw=LT30276");
    EXPECT_EQ(downloadPageUrl(productInfo()),
              "http://www.marvolt.example/Home/download/download.asp#GX30276");
}

} // namespace
} // namespace lintara
