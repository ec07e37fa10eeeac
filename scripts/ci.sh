#!/usr/bin/env bash
# Everything CI checks, in turn: the Release build with warnings as errors and every test; the
# tree formatted as .clang-format says and no catalogue entry reached by number; every
# test again under AddressSanitizer and UndefinedBehaviorSanitizer; every fuzz target over its
# corpus and then for LINTARA_FUZZ_SECONDS (30) seconds each, also built with warnings as errors.
# Each stage ends with a line "stage NAME: N s" (also when it fails), the run with "ci total".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
stage() {
  local name="$1" start=$SECONDS rc=0
  shift
  echo "==== stage $name ($(date +%T))"
  "$@" || rc=$?
  echo "stage $name: $((SECONDS - start)) s$([ $rc -eq 0 ] || echo " (failed, exit $rc)")"
  [ $rc -eq 0 ] || exit $rc
}
stage release bash "$root/scripts/test.sh"
house() { bash "$root/scripts/format.sh" --check && bash "$root/scripts/check-text-ids.sh"; }
stage house house
stage sanitized bash "$root/scripts/test-sanitized.sh"
stage fuzz env LINTARA_WERROR=ON bash "$root/scripts/fuzz.sh" all "${LINTARA_FUZZ_SECONDS:-30}"
echo "ci total: $SECONDS s"
