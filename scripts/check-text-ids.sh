#!/usr/bin/env bash
# Catalogue entries are reached by their TextId name (src/core/language/TextId.h). This lists
# the lines that still reach one by a bare number: a text lookup, a catalogue index, a store
# into the catalogue or an entry constant with a literal; and it checks that every name in
# TextId.h stands for an entry with an English text. Exits 1 on any finding.
# The tests of the catalogue's own numbering and of language files keep their numbers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
pattern='(\.text|\bt|textHook)\( *[0-9]+ *[)+-]'
pattern+='|\b(catalogue|texts)\[ *[0-9]+ *\]|\bc\[ *[0-9]{2,} *\]'
pattern+='|\b(set|setByNumber|byNumber)\( *[0-9]+ *[,)]'
pattern+='|Entry[A-Za-z]* *= *[0-9]+|\.entry *= *[0-9]+'
pattern+='|TableFault( [a-z]+)?\{ *[0-9]+ *, *[0-9]+'
if grep -rnE --include='*.cpp' --include='*.h' "$pattern" src fuzz bench tests \
    | grep -vE '^tests/core/(TextCatalogueTest|LanguageFileTest|LanguageLineTest|AppStateTest)\.cpp:'; then
  echo "catalogue entries by number: use their TextId names" >&2
  exit 1
fi
# Each number has one name, and each name its English text, which names its entry.
numbers=$(sed -nE 's/^ +[A-Za-z0-9]+ = ([0-9]+),.*/\1/p' src/core/language/TextId.h | sort)
named=$(sed -nE 's/^ +([A-Za-z0-9]+) = [0-9]+,.*/\1/p' src/core/language/TextId.h | sort)
# An entry opens its line with "{TextId::Name," (a long text may go on in the next line).
defaults=$(sed -nE 's/^ +\{TextId::([A-Za-z0-9]+),.*/\1/p' src/core/language/DefaultTexts.cpp | sort)
if [ -n "$(uniq -d <<<"$numbers")" ] || [ "$named" != "$defaults" ]; then
  echo "TextId.h: two names for one entry, or names and English texts that differ:" \
    $(uniq -d <<<"$numbers") $(comm -3 <(echo "$named") <(echo "$defaults")) >&2
  exit 1
fi
echo "no catalogue entry is reached by a bare number; every name has its English text"
