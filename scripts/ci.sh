#!/usr/bin/env bash
# Everything CI checks, in turn: the Release build with warnings as errors and every test; every
# test again under AddressSanitizer and UndefinedBehaviorSanitizer; every fuzz target over its
# corpus and then for LINTARA_FUZZ_SECONDS (30) seconds each, also built with warnings as errors.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
step() { echo "==== $1 ($(date +%T))"; }
step "Release build and tests"
bash "$root/scripts/test.sh"
step "tests under the sanitizers"
bash "$root/scripts/test-sanitized.sh"
step "fuzz targets"
LINTARA_WERROR=ON bash "$root/scripts/fuzz.sh" all "${LINTARA_FUZZ_SECONDS:-30}"
step "done"
