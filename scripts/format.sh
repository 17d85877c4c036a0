#!/usr/bin/env bash
# Formats the C++ sources with the root .clang-format.
#   --check  change nothing; fail and list the files that are not formatted
#   --lint   also run clang-tidy (the root .clang-tidy) over the module's and host's sources (compiler
#            warnings are the compiler's to report: -Werror of the build is lifted here),
#            using the compile commands of build/ (or $JOV_BUILD_DIR), which must be configured
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
check=0
lint=0
for arg in "$@"; do
  case $arg in
    --check) check=1 ;;
    --lint) lint=1 ;;
    *) echo "usage: $0 [--check] [--lint]" >&2; exit 2 ;;
  esac
done
"$root/scripts/setup.sh" lint
mapfile -t files < <(git ls-files 'code/*.cpp' 'code/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h' 'samples/*.cpp')
if [ "$check" -eq 1 ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
if [ "$lint" -eq 1 ]; then
  build=${JOV_BUILD_DIR:-$root/build}
  [ -f "$build/compile_commands.json" ] || { echo "configure $build first (scripts/build.sh)" >&2; exit 2; }
  mapfile -t sources < <(git ls-files 'code/*.cpp')
  printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-error 2>/dev/null
fi
