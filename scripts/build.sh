#!/usr/bin/env bash
# Installs the packages, configures and builds into build/ (or $JOV_BUILD_DIR).
#   -j N             build with N jobs (default: $JOV_JOBS, else the number of processors)
#   --target NAME    build only NAME and what it needs (repeatable; default: every target)
#   --packages LIST  the package groups of setup.sh to install first (default: run,test)
# Other arguments go to cmake (e.g. -DCMAKE_BUILD_TYPE=Release, -DJOV_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${JOV_BUILD_DIR:-$root/build}
jobs=${JOV_JOBS:-$(nproc)}
packages=run,test
args=()
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --target) targets+=(--target "$2"); shift 2 ;;
    --packages) packages=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
"$root/scripts/setup.sh" ${packages//,/ }
cmake -S "$root" -B "$build" -G Ninja "${args[@]}" >/dev/null
cmake --build "$build" -j "$jobs" "${targets[@]}"
