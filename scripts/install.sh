#!/usr/bin/env bash
# Installs the built tool into a folder of its own: usage `install.sh BUILD_DIR INSTALL_DIR`.
# Installing again replaces the programs and leaves MASTER, PROJECTS, LANGUAGE and Lintara.xml
# as they are. A folder inside the source tree is refused: cleaning the tree would delete the
# configurations kept there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 2 ] || [ -z "$1" ] || [ -z "$2" ]; then
  echo "usage: install.sh BUILD_DIR INSTALL_DIR" >&2
  exit 2
fi
build="$1"
root="$(realpath "$root")"
target="$(realpath -m -- "$2")"
case "$target/" in
  "$root/"*)
    echo "install.sh: \"$target\" is inside the source tree \"$root\"; choose a folder outside it." >&2
    exit 1 ;;
esac
if [ -e "$target" ] && [ ! -d "$target" ]; then
  echo "install.sh: \"$target\" exists and is not a folder." >&2
  exit 1
fi
cmake --install "$build" --prefix "$target" >/dev/null
