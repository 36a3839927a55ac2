#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build (scripts/tests.d/sanitizers.sh makes build-asan/)
# for SECONDS each, starting from the seed corpora in fuzz/corpus/<target>/.
#   scripts/fuzz.sh [--build DIR] [--ci] [SECONDS] [TARGET...]
# By hand (default 600 s a target) new inputs are kept in DIR/fuzz-corpus/<target>/; with --ci
# they go to a temporary folder. Fails on any crash, sanitizer report, input slower than 1 s
# (or the limit in the target's own fuzz/<name>.args) or memory above 2 GiB; the failing input
# is left in DIR/fuzz-artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"
ci=0
seconds=600
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --ci) ci=1; shift ;;
    [0-9]*) seconds="$1"; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ "${#targets[@]}" -eq 0 ]; then
  for f in "$build"/fuzz/*_fuzz; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi
if [ "${#targets[@]}" -eq 0 ]; then
  echo "Fant ingen fuzzmål i $build/fuzz (bygg med scripts/tests.d/sanitizers.sh)" >&2
  exit 1
fi

# A smaller quarantine for freed memory keeps a long campaign well below the memory limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:quarantine_size_mb=64"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
command -v llvm-symbolizer-14 >/dev/null && export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14)"

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
scratch=""
[ "$ci" -eq 1 ] && scratch="$(mktemp -d)"
trap '[ -n "$scratch" ] && rm -rf "$scratch"' EXIT

status=0
for t in "${targets[@]}"; do
  bin="$build/fuzz/$t"
  seeds="$root/fuzz/corpus/$t"
  if [ "$ci" -eq 1 ]; then work="$scratch/$t"; else work="$build/fuzz-corpus/$t"; fi
  mkdir -p "$work"
  dict=()
  [ -f "$root/fuzz/${t%_fuzz}.dict" ] && dict=("-dict=$root/fuzz/${t%_fuzz}.dict")
  # A target's own libFuzzer flags, one a line (such as a larger -max_len).
  extra=()
  [ -f "$root/fuzz/${t%_fuzz}.args" ] && mapfile -t extra < <(grep -v -e '^#' -e '^$' "$root/fuzz/${t%_fuzz}.args")
  log="$artifacts/$t.log"
  start=$(date +%s.%N)
  rc=0
  "$bin" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$t-" "${dict[@]}" "${extra[@]}" "$work" "$seeds" >"$log" 2>&1 || rc=$?
  end=$(date +%s.%N)
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  awk -v t="$t" -v n="${runs:-?}" -v a="$start" -v b="$end" 'BEGIN { printf "%s: %s inndata på %.1f s\n", t, n, b - a }'
  if [ "$rc" -ne 0 ]; then
    echo "FEIL: $t stoppet med status $rc; se $log og $artifacts/" >&2
    tail -40 "$log" >&2
    status=1
  fi
done
exit "$status"
