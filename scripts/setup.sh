#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Idempotent; runs as root
# or through sudo; does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5svg5-dev breeze-icon-theme
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsodium-dev zlib1g-dev
  libxlsxwriter-dev python3-openpyxl python3-html5lib libxml2-utils time
  clang libclang-rt-dev clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
