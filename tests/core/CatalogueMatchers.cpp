/*
 * Compares two text catalogues for test assertions and builds the one with the default texts.
 * Sizes are compared first, and a mismatch ends the comparison there, so the loop by number runs
 * only over catalogues of equal length.
 */
#include "CatalogueMatchers.h"

namespace lintara::test {

::testing::AssertionResult sameCatalogue(const TextCatalogue& actual,
                                         const TextCatalogue& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "the catalogue holds " << actual.size()
                                             << " entries, expected " << expected.size();
    int differences = 0;
    auto failure = ::testing::AssertionFailure();
    for (int entry = 0; entry < expected.size(); ++entry) {
        if (actual.byNumber(entry) == expected.byNumber(entry)) continue;
        // Counting goes on after ten: with 12 differences, ten are listed and the last line says
        // 12.
        if (++differences <= 10)
            failure << "\n  entry " << entry << " is \"" << actual.byNumber(entry)
                    << "\", expected \"" << expected.byNumber(entry) << '"';
    }
    if (differences == 0) return ::testing::AssertionSuccess();
    return failure << "\n  (" << differences << " entries differ)";
}

TextCatalogue defaultCatalogue() {
    TextCatalogue c;
    c.loadEnglishDefaults();
    return c;
}

} // namespace lintara::test
