#!/usr/bin/env bash
# Installs the Debian packages of the named groups (all of them without arguments). Idempotent;
# runs as root or through sudo; does nothing when everything is present.
#   run   building and running the demo host: the module, the stand-in host, jovhost, the install
#         tree and the Excel report tool
#   test  the tests and benchmarks (GoogleTest, Google Benchmark) and the readers the tests check
#         the reports with (xmllint, html5lib, openpyxl), GNU time for the benchmarks
#   lint  clang-format and clang-tidy (scripts/format.sh)
#   fuzz  clang with its fuzzer and sanitizer run-time (scripts/fuzz.sh)
set -euo pipefail

declare -A groups=(
  [run]="build-essential cmake ninja-build pkg-config qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
         breeze-icon-theme libsodium-dev zlib1g-dev libxlsxwriter-dev"
  [test]="libgtest-dev libgmock-dev googletest libbenchmark-dev python3-openpyxl python3-html5lib
          libxml2-utils time"
  [lint]="clang-format clang-tidy"
  [fuzz]="clang libclang-rt-dev"
)
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(run test lint fuzz)

packages=()
for name in "${names[@]}"; do
  [ -n "${groups[$name]+set}" ] || { echo "usage: $0 [run] [test] [lint] [fuzz]" >&2; exit 2; }
  # shellcheck disable=SC2206
  packages+=(${groups[$name]})
done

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
