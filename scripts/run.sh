#!/usr/bin/env bash
# Installs, builds and runs the demo host on the bundled sample job. Arguments go to jovhost.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${JOV_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
exec "$build/bin/jovhost" "$@"
