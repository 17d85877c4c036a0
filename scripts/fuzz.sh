#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each briefly.
#   FUZZ_SECONDS  run time per target (default 30)
#   JOV_JOBS      build jobs (default: the number of processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${JOV_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
"$root/scripts/setup.sh" run fuzz
# Leaks are checked; only the toolkit's own allocations are suppressed (scripts/lsan.supp).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/scripts/lsan.supp"
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOV_BUILD_FUZZ=ON -DJOV_BUILD_TESTS=OFF -DJOV_BUILD_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$instrument" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
# Only the fuzz targets and what they need: the shared module itself is not linked instrumented.
targets=$(sed -n 's/^jov_add_fuzz(\([a-z_0-9]*\).*/\1/p' "$root/fuzz/CMakeLists.txt")
# shellcheck disable=SC2086
cmake --build "$build" -j "${JOV_JOBS:-$(nproc)}" --target $targets

# Seeds: the first byte of an input picks its form (fuzz/fuzz_aafile.cpp).
seeds=$build/fuzz-seeds/fuzz_aafile
rm -rf "$seeds" && mkdir -p "$seeds"
n=0
for xml in "$root"/samples/install/all/*.xml "$root"/tests/fixtures/areas/*.xml; do
  for form in 0 2; do
    { printf "\\x0$form"; cat "$xml"; } >"$seeds/seed_$n"
    n=$((n + 1))
  done
done
for stored in "$build"/install/all/*.xmlz; do
  { printf '\x03'; cat "$stored"; } >"$seeds/seed_$n"
  n=$((n + 1))
done

# The other targets start from the bundled files they parse (fuzz/seeds: a settings file as the
# window saves it, with every view mode).
copy_seeds() {
  local dir=$build/fuzz-seeds/$1 i=0
  shift
  rm -rf "$dir" && mkdir -p "$dir"
  for file in "$@"; do
    cp "$file" "$dir/seed_$i"
    i=$((i + 1))
  done
}
copy_seeds fuzz_jobloader "$root"/samples/jobs/*/job.json
copy_seeds fuzz_settings "$root"/samples/install/all/main_win_settings/*.ini "$root"/fuzz/seeds/*.ini
copy_seeds fuzz_catdesc "$root"/samples/install/all/category_descriptions.txt
# ERF files: the first byte picks the readable (even) or packed (odd) form (fuzz/fuzz_erf.cpp).
seeds=$build/fuzz-seeds/fuzz_erf
rm -rf "$seeds" && mkdir -p "$seeds"
n=0
for erf in "$root"/samples/install/erfem/*.erf; do
  for form in 0 1; do
    { printf "\\x0$form"; cat "$erf"; } >"$seeds/seed_$n"
    n=$((n + 1))
  done
done

status=0
for name in $targets; do
  target=$build/bin/$name
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus"
  extra=()
  [ -d "$build/fuzz-seeds/$name" ] && extra+=("$build/fuzz-seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  (cd "$build" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
     -print_final_stats=1 "$corpus" "${extra[@]}") || status=1
done
exit $status
