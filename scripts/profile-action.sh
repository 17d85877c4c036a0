#!/bin/bash
# Records a call-graph profile of one action of the user's path benchmark:
#   scripts/profile-action.sh BENCH "first Next" OUT.data [SIZE]
# BENCH is a bench_user_path binary (a RelWithDebInfo build gives names and lines); the action is
# named as the benchmark prints it. Read the result with `perf report -i OUT.data --children`.
set -euo pipefail
if [ $# -lt 3 ]; then
    sed -n 2,5p "$0" >&2
    exit 2
fi
bench=$1 action=$2 out=$3 size=${4:-1000000}
control=$(mktemp -u "${TMPDIR:-/tmp}/profile-control.XXXXXX")
mkfifo "$control"
trap 'rm -f "$control"' EXIT
exec 9<>"$control"
JOV_PROFILE_ACTION="$action" JOV_PROFILE_CONTROL="$control" QT_QPA_PLATFORM=offscreen \
    perf record -q --call-graph dwarf,32768 -F "${PROFILE_HZ:-20000}" --delay=-1 --control fd:9 \
    -o "$out" -- "$bench" "$size" >/dev/null
