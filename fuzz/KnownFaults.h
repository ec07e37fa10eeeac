#pragma once

// Properties that the code does not hold yet, for faults already known and being mended. Each
// switch turns its check off until then; set it to true when the mend lands, so that the
// fuzzers guard it from then on.

namespace lintara::fuzz {

// decodeUtf8 refuses overlong forms, surrogates and code points above U+10FFFF, and a language
// file with a UTF-8 byte-order mark has its text checked: both hold now.
inline constexpr bool kUtf8IsStrict = true;

} // namespace lintara::fuzz
