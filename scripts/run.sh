#!/usr/bin/env bash
# Installs what is missing, builds and starts the tool. Its folders and settings live beside
# the program in build/src/app/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target lintara
exec "$root/build/src/app/lintara"
