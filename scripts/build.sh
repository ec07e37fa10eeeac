#!/usr/bin/env bash
# Configures and builds everything into build/ (Release, Ninja).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLINTARA_BUILD_TESTS=ON -DLINTARA_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build" "$@"
