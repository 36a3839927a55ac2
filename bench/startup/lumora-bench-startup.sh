#!/usr/bin/env bash
# Start-up benchmark of the desktop program: time from launch until both windows' pages have
# loaded, and the memory of the running program with both pages loaded (proportional set size
# summed over the program and its web engine processes). Median of several starts under Xvfb
# (its own one when no display is set). Last line: startup_ms=<n> pss_mb=<n>
#   LUMORA_BENCH_RUNS (default 7) starts after one warm-up start.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="${LUMORA_PROGRAM:-$here/../lumora}"
runs="${LUMORA_BENCH_RUNS:-7}"
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 200 240); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    break
  done
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
fi

# One user's folders for all starts: later starts find the web engine's store in place, as a
# user's do.
mkdir -p "$work/data" "$work/config" "$work/home" "$work/run"
chmod 700 "$work/run"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
# The dictation model would be fetched at start: keep that on a closed loopback port.
export LUMORA_DICTATION_MODEL_URL="https://127.0.0.1:9/ggml-model-q5_0.bin" LUMORA_VOICE_DOWNLOAD_BASE_URL="https://127.0.0.1:9/voices"

descendants() {
  local p
  for p in $(pgrep -P "$1"); do
    echo "$p"
    descendants "$p"
  done
}

pss_kb() {
  local total=0 p v
  for p in "$1" $(descendants "$1"); do
    v="$(awk '/^Pss:/{print $2}' "/proc/$p/smaps_rollup" 2>/dev/null)"
    total=$((total + ${v:-0}))
  done
  echo "$total"
}

times=()
mems=()
mkfifo "$work/loaded"
for i in $(seq 0 "$runs"); do
  exec 8<>"$work/loaded"
  start=$(date +%s%N)
  LUMORA_LOADED_FD=9 "$program" 9>"$work/loaded" >/dev/null 2>&1 &
  pid=$!
  got=0
  while [ "$got" -lt 2 ] && read -r -t 30 -u 8 _line; do got=$((got + 1)); done
  end=$(date +%s%N)
  if [ "$got" -lt 2 ]; then
    echo "start $i: sidene ble ikke lastet" >&2
    kill "$pid" 2>/dev/null
    exit 1
  fi
  sleep 1  # let the engine settle before measuring memory
  mem=$(pss_kb "$pid")
  ms=$(((end - start) / 1000000))
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exec 8<&-
  for _ in $(seq 100); do [ -z "$(descendants "$pid")" ] && break; sleep 0.05; done
  if [ "$i" -eq 0 ]; then
    echo "oppvarming: ${ms} ms, $((mem / 1024)) MB"
    continue
  fi
  echo "start $i: ${ms} ms, $((mem / 1024)) MB"
  times+=("$ms")
  mems+=("$mem")
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END{print a[int((NR + 1) / 2)]}'; }
echo "startup_ms=$(median "${times[@]}") pss_mb=$(( $(median "${mems[@]}") / 1024 ))"
