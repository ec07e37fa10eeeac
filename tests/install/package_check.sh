#!/usr/bin/env bash
# Checks a built Debian package: its fields and file list, then, unpacked into a throw-away
# root, a valid desktop entry naming the program and the icon the package ships, and programs
# that run on the system's libraries. Usage: package_check.sh DEB
set -euo pipefail
deb="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

[[ "$(basename "$deb")" =~ ^lintara-lt30276_[0-9][0-9.]*_amd64\.deb$ ]] || fail "file name $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = lintara-lt30276 ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture"
[[ "$(basename "$deb")" == "lintara-lt30276_$(dpkg-deb -f "$deb" Version)_amd64.deb" ]] || fail "version"
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libc6 libstdc++6 libpugixml1v5 libqt6core6 libqt6widgets6 qt6-qpa-plugins \
  libxlsxwriter4; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done

listing="$(dpkg-deb --contents "$deb")"
files="$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)"
expected="./opt/lintara-lt30276/lintara
./opt/lintara-lt30276/lintara-cli
./opt/lintara-lt30276/lintara-snmp.so
./usr/share/applications/lintara-lt30276.desktop
./usr/share/icons/hicolor/256x256/apps/lintara-lt30276.png
./usr/share/icons/hicolor/scalable/apps/lintara-lt30276.svg"
[ "$files" = "$expected" ] || fail "files in the package:
$(diff <(echo "$expected") <(echo "$files"))"
awk '$2 != "root/root" {exit 1}' <<<"$listing" || fail "files not owned by root"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
entry="$root/usr/share/applications/lintara-lt30276.desktop"
report="$(desktop-file-validate "$entry" 2>&1)" || fail "invalid desktop entry: $report"
[ -z "$report" ] || fail "desktop entry: $report"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ "$exec_line" = /opt/lintara-lt30276/lintara ] && [ -x "$root$exec_line" ] ||
  fail "Exec does not name the packaged program: $exec_line"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  fail "Icon does not name the packaged icon: $icon"
file -b "$root/usr/share/icons/hicolor/256x256/apps/$icon.png" | grep -q "PNG image data, 256 x 256" ||
  fail "no 256 px PNG icon"
# Libraries that only a later step needs are not loaded at every start: the workbook library
# (with its crypto library) is opened on the first workbook, net-snmp (in the SNMP module beside
# the programs) when the Simulate window serves, and no Qt Network at all.
needed="$(readelf -d "$root/opt/lintara-lt30276/lintara" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')"
[ -n "$needed" ] || fail "no libraries listed for lintara"
for library in libxlsxwriter libcrypto libnetsnmp libnetsnmpagent libQt6Network; do
  if grep -q "^$library\." <<<"$needed"; then fail "lintara loads $library at start"; fi
done
# Outside the build tree, on the system's libraries: the usage text and its exit code.
set +e
"$root/opt/lintara-lt30276/lintara-cli" >/dev/null 2>"$root/err"
code=$?
set -e
[ "$code" -eq 2 ] && grep -q "Usage: lintara-cli" "$root/err" || fail "lintara-cli does not run ($code)"
echo "package check passed: $(basename "$deb")"
