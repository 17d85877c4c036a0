#!/usr/bin/env bash
# Installs, builds and runs the whole test suite.
#   --sanitize  build with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  export JOV_BUILD_DIR=${JOV_BUILD_DIR:-$root/build-asan}
  extra=(-DJOV_SANITIZE=ON -DJOV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
fi
build=${JOV_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" "${extra[@]}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
