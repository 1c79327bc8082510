#!/usr/bin/env bash
# The build's three timings, each from scratch and without the compiler cache, on JOBS jobs:
#   run   a fresh `make run` build: configure and build the release host
#   test  a fresh `make test` build and its run: configure and build the sanitizer tree, then ctest
#   edit  one .cpp of shop/offers/ edited (a function added, so its code changes): the release host
#         rebuilt and relinked; the file is put back afterwards
# ROUNDS rounds (default 3), each printed as it ends, then the median of each. The trees are built
# under build/measure-*, so the working builds stay as they are. Not run by CI: it takes an hour.
#
#   JOBS=8 ROUNDS=3 tools/build_time/measure.sh [run|test|edit]...
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${JOBS:-8}"
rounds="${ROUNDS:-3}"
what=("$@")
[ ${#what[@]} -gt 0 ] || what=(run test edit)
export CCACHE_DISABLE=1

release=build/measure-release
asan=build/measure-asan
edited="$(ls shop/offers/*.cpp | head -1)"

seconds() { local start=$1; echo $(( $(date +%s) - start )); }

measure_run() {
  rm -rf "$release"
  local start; start=$(date +%s)
  cmake --preset release -B "$release" >/dev/null
  cmake --build "$release" -j "$jobs" --target tanglory >/dev/null
  seconds "$start"
}

measure_test() {
  rm -rf "$asan"
  local start; start=$(date +%s)
  cmake --preset asan -B "$asan" >/dev/null
  cmake --build "$asan" -j "$jobs" >/dev/null
  local runner=()
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then runner=(xvfb-run -a); fi
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "${runner[@]}" ctest --test-dir "$asan" -j "$jobs" --timeout 120 >/dev/null
  seconds "$start"
}

measure_edit() {
  [ -x "$release/app/tanglory" ] || measure_run >/dev/null
  saved=$(mktemp)
  cp -p "$edited" "$saved"
  trap 'cp -p "$saved" "$edited"; rm -f "$saved"' EXIT
  # A touch alone would change no code, and the link's cache would answer for it.
  printf '\nint MeasuredEdit%s() { return %s; }\n' "$round" "$round" >>"$edited"
  local start; start=$(date +%s)
  cmake --build "$release" -j "$jobs" --target tanglory >/dev/null
  local took; took=$(seconds "$start")
  cp -p "$saved" "$edited"
  rm -f "$saved"
  trap - EXIT
  echo "$took"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

declare -A results
for ((round = 1; round <= rounds; round++)); do
  for w in "${what[@]}"; do
    s=$("measure_$w")
    echo "round $round: $w ${s} s (jobs $jobs, no compiler cache)"
    results[$w]+="$s"$'\n'
  done
done
for w in "${what[@]}"; do
  echo "median of $rounds: $w $(printf '%s' "${results[$w]}" | median) s"
done
