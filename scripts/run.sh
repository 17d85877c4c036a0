#!/usr/bin/env bash
# Installs and builds what the demo host needs (the module, the stand-in host, jovhost, the install
# tree and its Excel report tool; no tests or benchmarks) and runs it on the bundled sample job.
# Arguments go to jovhost.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${JOV_BUILD_DIR:-$root/build}
args=()
# A build folder of its own configures without the tests and benchmarks; one that scripts/test.sh
# configured keeps them (and only jovhost's targets are built here either way).
[ -f "$build/CMakeCache.txt" ] || args+=(-DJOV_BUILD_TESTS=OFF -DJOV_BUILD_BENCH=OFF)
"$root/scripts/build.sh" --packages run --target jovhost "${args[@]}"
exec "$build/bin/jovhost" "$@"
