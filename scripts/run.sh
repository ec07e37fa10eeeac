#!/usr/bin/env bash
# Installs what is missing, builds, installs the tool into its own folder and starts it from
# there. The folder is LINTARA_INSTALL_DIR, by default "~/Lintara LT30276"; the configurations,
# language files and settings live in it, beside the program, and outlast every rebuild.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
install_dir="${LINTARA_INSTALL_DIR:-${HOME:?HOME is not set; set LINTARA_INSTALL_DIR}/Lintara LT30276}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target lintara lintara-cli lintara_icon
bash "$root/scripts/install.sh" "$root/build" "$install_dir"
# Earlier versions of this script started the tool inside build/, where cleaning the build
# deletes its data; say so rather than move a user's files unasked.
old="$root/build/src/app"
for item in PROJECTS LANGUAGE MASTER Lintara.xml; do
  if [ -e "$old/$item" ] && { [ -f "$old/$item" ] || [ -n "$(ls -A "$old/$item")" ]; }; then
    echo "Note: \"$old\" still holds configurations or settings of an earlier start." >&2
    echo "      Move MASTER, PROJECTS, LANGUAGE and Lintara.xml from there into \"$install_dir\"" >&2
    echo "      before the build folder is cleaned." >&2
    break
  fi
done
exec "$(realpath -m -- "$install_dir")/lintara"
