#!/usr/bin/env bash
# Installs what is missing, builds, runs every test without a display, then makes the Debian
# package from the same build and checks it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
(cd "$root/build" && ctest --output-on-failure "$@")
deb="$(bash "$root/scripts/package.sh")"
bash "$root/tests/install/package_check.sh" "$deb"
