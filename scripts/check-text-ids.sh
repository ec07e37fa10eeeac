#!/usr/bin/env bash
# Catalogue entries are reached by their TextId name (src/core/language/TextId.h). This lists
# the lines that still reach one by a bare number: a text lookup, a catalogue index, a store
# into the catalogue or an entry constant with a literal. Exits 1 when it finds any.
# The tests of the catalogue's own numbering and of language files keep their numbers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
pattern='(\.text|\bt|textHook)\( *[0-9]+ *[)+-]'
pattern+='|\b(catalogue|texts)\[ *[0-9]+ *\]|\bc\[ *[0-9]{2,} *\]'
pattern+='|\b(set|setByNumber|byNumber)\( *[0-9]+ *[,)]'
pattern+='|Entry[A-Za-z]* *= *[0-9]+'
pattern+='|TableFault\{ *[0-9]+ *, *[0-9]+'
if grep -rnE --include='*.cpp' --include='*.h' "$pattern" src fuzz bench tests \
    | grep -vE '^tests/core/(TextCatalogueTest|LanguageFileTest|LanguageLineTest|AppStateTest)\.cpp:'; then
  echo "catalogue entries by number: use their TextId names" >&2
  exit 1
fi
echo "no catalogue entry is reached by a bare number"
