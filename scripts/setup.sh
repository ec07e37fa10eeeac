#!/usr/bin/env bash
# Installs the Debian packages the tool needs to build, run, test, benchmark and package.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl1-mesa-dev
  libpugixml-dev libcsv-dev libxlsxwriter-dev python3-openpyxl
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  snmp smitools libsnmp-dev snmpd snmptrapd
  iputils-ping
  librsvg2-bin
  dpkg-dev file desktop-file-utils
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The end-to-end test of `lintara-cli simulate` talks to an independent BACnet client from npm,
# kept in the build folder, never in the source tree; without npm that test is skipped.
root="$(cd "$(dirname "$0")/.." && pwd)"
client="$root/build/bacnet-client"
if [ ! -d "$client/node_modules/@bacnet-js/client" ]; then
  if command -v npm >/dev/null; then
    mkdir -p "$client"
    npm install --prefix "$client" --no-audit --no-fund --no-save --loglevel=error \
      @bacnet-js/client@3.3.2 >/dev/null ||
      echo "npm could not install @bacnet-js/client: the simulate test will be skipped"
  else
    echo "npm is missing: the simulate test will be skipped"
  fi
fi
