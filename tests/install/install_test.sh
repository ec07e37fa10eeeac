#!/usr/bin/env bash
# Installs into a fresh folder whose name holds a blank, makes a configuration there, rebuilds,
# installs again over older programs and finds the configuration as it was and the programs
# replaced. Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
dir="$work/Lintara LT30276"
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$source_dir/scripts/install.sh" "$build" "$dir"

# A first install: the programs, empty data folders, no settings, a desktop entry and the icon.
for program in lintara lintara-cli; do
  [ -f "$dir/$program" ] && [ -x "$dir/$program" ] || fail "$program is not installed"
done
# Beside them the SNMP module, which lintara opens from its own folder.
[ -f "$dir/lintara-snmp.so" ] || fail "the SNMP module is not installed beside the programs"
for folder in MASTER PROJECTS LANGUAGE; do
  [ -d "$dir/$folder" ] && [ -z "$(ls -A "$dir/$folder")" ] || fail "$folder is not an empty folder"
done
[ ! -e "$dir/Lintara.xml" ] || fail "an install writes no settings"
entry="$dir/share/applications/lintara-lt30276.desktop"
report="$(desktop-file-validate "$entry" 2>&1)" || fail "invalid desktop entry: $report"
[ -z "$report" ] || fail "desktop entry: $report"
grep -qxF "Exec=\"$dir/lintara\"" "$entry" || fail "Exec does not name the installed program: $(grep ^Exec= "$entry")"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ "$icon" = "$dir/share/icons/hicolor/scalable/apps/lintara-lt30276.svg" ] && [ -f "$icon" ] ||
  fail "Icon does not name the installed icon: $icon"
file -b "$dir/share/icons/hicolor/256x256/apps/lintara-lt30276.png" | grep -q "PNG image data, 256 x 256" ||
  fail "no 256 px PNG icon"

# A folder name holding what a desktop entry must escape in a quoted Exec argument.
odd="$work/odd \$HOME %u \"q\" \`x\`"
bash "$source_dir/scripts/install.sh" "$build" "$odd"
report="$(desktop-file-validate "$odd/share/applications/lintara-lt30276.desktop" 2>&1)" ||
  fail "invalid desktop entry for an odd folder name: $report"
exec_line='Exec="'"$work"'/odd \\$HOME %%u \\"q\\" \\`x\\`/lintara"'
grep -qxF "$exec_line" "$odd/share/applications/lintara-lt30276.desktop" ||
  fail "Exec for an odd folder name: $(grep ^Exec= "$odd/share/applications/lintara-lt30276.desktop")"

# What a user makes: a configuration with its image, settings, a language file, a master file.
conf="$dir/PROJECTS/Plant"
mkdir -p "$conf"
printf '%s' '<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>3</BACnet_Ser_Baudrate><BACnet_Ser_DEV_IDE>1234</BACnet_Ser_DEV_IDE></Par_Gen>' >"$conf/ParGen.xml"
printf '%s' '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="0" Bit="" Length="4" Swap="" Mnemonic="T1"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>' \
  >"$conf/SNMP_BACnet_SetAccess.xml"
"$dir/lintara-cli" build "$conf" || fail "the installed lintara-cli cannot build the configuration"
[ -s "$conf/bin/bank1.bin" ] || fail "no image"
printf '%s' '<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastlang><language>Deutsch</language></lastlang></Conf_Settings>' \
  >"$dir/Lintara.xml"
printf 'STR0 = Anfang\r\n' >"$dir/LANGUAGE/Deutsch.lng"
printf 'kept' >"$dir/MASTER/Plant.xml"
data() {
  (cd "$dir" && find Lintara.xml MASTER PROJECTS LANGUAGE -printf '%y %m %p\n' | sort &&
    find Lintara.xml MASTER PROJECTS LANGUAGE -type f -exec sha256sum {} + | sort)
}
before="$(data)"

# A rebuild and a second install over programs an older build left.
cmake --build "$build" --target lintara lintara-cli lintara_icon >/dev/null
printf '#!/bin/sh\nexit 3\n' >"$dir/lintara-cli"
bash "$source_dir/scripts/install.sh" "$build" "$dir"
after="$(data)"
[ "$after" = "$before" ] || fail "the second install changed the data:
$(diff <(echo "$before") <(echo "$after"))"
bash "$source_dir/scripts/install.sh" "$build" "$work/fresh"
for program in lintara lintara-cli lintara-snmp.so; do
  cmp -s "$work/fresh/$program" "$dir/$program" || fail "$program was not replaced"
done
"$dir/lintara-cli" build "$conf" || fail "lintara-cli does not run after the second install"

# A folder that a clean of the source tree would delete is refused, and so is a file.
inside="$source_dir/build/Lintara LT30276 test"
if bash "$source_dir/scripts/install.sh" "$build" "$inside" 2>"$work/err"; then
  fail "installed inside the source tree"
fi
grep -q "inside the source tree" "$work/err" || fail "no reason given: $(cat "$work/err")"
[ ! -e "$inside" ] || fail "something was installed inside the source tree"
printf 'x' >"$work/file"
if bash "$source_dir/scripts/install.sh" "$build" "$work/file" 2>"$work/err"; then
  fail "installed over a file"
fi
grep -q "is not a folder" "$work/err" || fail "no reason given: $(cat "$work/err")"
[ "$(cat "$work/file")" = x ] || fail "the file was changed"
echo "install test passed"
