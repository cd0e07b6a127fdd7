#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy's checks, every finding an error) over the
# C++ sources of src/, with the compile commands of a configured build.
#
#   scripts/tidy.sh                 # every source (about 9 minutes of one core)
#   scripts/tidy.sh --changed [REF] # the sources changed since the merge base with
#                                   # REF (default main); on REF itself, those of the
#                                   # last commit; without REF, every source (CI runs this)
#   BUILD_DIR=build-foo JOBS=4 scripts/tidy.sh
#
# The browser's own sources need emscripten's headers and are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
jobs="${JOBS:-$(nproc)}"
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -G Ninja >/dev/null

ref="${2:-main}"
if [ "${1:-}" = "--changed" ] && git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
  base="$(git merge-base HEAD "$ref")"
  [ "$base" = "$(git rev-parse HEAD)" ] && base="$(git rev-parse -q --verify HEAD~1 || echo "$base")"
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'src/*.h' |
    grep -v -e '^src/platform/web/' -e '^src/app/web/' | grep '\.cpp$' || true)
else
  mapfile -t files < <(git ls-files 'src/*.cpp' | grep -v -e '^src/platform/web/' -e '^src/app/web/')
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no sources to check"
  exit 0
fi

log="$build/tidy.log"
# The build's warning flags are GCC's; clang does not know some of them.
if printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1; then
  echo "tidy: ${#files[@]} sources clean"
else
  grep -E '(warning|error):' "$log" | sort -u
  echo "tidy: findings above (the whole output is in $log)" >&2
  exit 1
fi
