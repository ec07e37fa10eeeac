#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package in build/; prints its path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" >&2
bash "$root/scripts/build.sh" --target lintara lintara-cli lintara_icon >&2
rm -f "$root/build"/lintara-lt30276_*.deb
log="$root/build/package.log"
if ! cpack --config "$root/build/CPackConfig.cmake" -B "$root/build" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
ls "$root/build"/lintara-lt30276_*_amd64.deb
