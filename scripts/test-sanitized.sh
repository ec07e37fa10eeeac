#!/usr/bin/env bash
# Installs what is missing, builds everything but the benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ (warnings as errors) and runs every test there,
# window tests offscreen; the first finding fails its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-sanitize"
bash "$root/scripts/setup.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 with line tables: quick to build, still whole stacks in the reports.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DLINTARA_SANITIZE=ON -DLINTARA_BUILD_TESTS=ON -DLINTARA_BUILD_BENCH=OFF -DLINTARA_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j2
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer-leaks.supp"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
