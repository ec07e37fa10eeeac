#pragma once

#include "core/language/TextCatalogue.h"

#include <gtest/gtest.h>

namespace lintara::test {

// Compares every entry and names the ones that differ.
::testing::AssertionResult sameCatalogue(const TextCatalogue& actual,
                                         const TextCatalogue& expected);

// A catalogue holding the built-in English texts and nothing else.
TextCatalogue defaultCatalogue();

} // namespace lintara::test
