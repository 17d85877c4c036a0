#!/usr/bin/env bash
# Installs (the run and test package groups of setup.sh), builds every target and runs the whole
# test suite.
#   --sanitize  build with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
#               check leaks
#   -j N        build and test with N jobs (default: $JOV_JOBS, else the number of processors)
# Other arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOV_JOBS:-$(nproc)}
# The tests and benchmarks are on even in a build folder that scripts/run.sh configured.
args=(-DJOV_BUILD_TESTS=ON -DJOV_BUILD_BENCH=ON)
while [ $# -gt 0 ]; do
  case $1 in
    --sanitize)
      export JOV_BUILD_DIR=${JOV_BUILD_DIR:-$root/build-asan}
      args+=(-DJOV_SANITIZE=ON -DJOV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
      # Leaks are checked; only the toolkit's own allocations are suppressed (scripts/lsan.supp).
      export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
      export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/scripts/lsan.supp"
      shift ;;
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
build=${JOV_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -j "$jobs" --packages run,test "${args[@]}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
