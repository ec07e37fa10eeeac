#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test without a display,
# then makes the Debian package from the same build and checks it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
# package.sh builds again; the same setting keeps that build from configuring afresh.
export LINTARA_WERROR=ON
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)" "$@")
deb="$(bash "$root/scripts/package.sh")"
bash "$root/tests/install/package_check.sh" "$deb"
