#!/usr/bin/env bash
# Configures and builds everything into build/ (Release, Ninja). LINTARA_WERROR=ON in the
# environment makes warnings errors (the test command sets it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
launcher=()
# A compiler cache, where installed, makes rebuilds cheap; the build does not need it.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLINTARA_BUILD_TESTS=ON -DLINTARA_BUILD_BENCH=ON \
  -DLINTARA_WERROR="${LINTARA_WERROR:-OFF}" "${launcher[@]}" >/dev/null
cmake --build "$root/build" "$@"
