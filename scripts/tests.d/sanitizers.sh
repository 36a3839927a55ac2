#!/usr/bin/env bash
# The native suites once more, built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (the lexicon and the page are taken as the normal build made them), the display
# tests on the DISPLAY that scripts/test.sh provides; then each fuzz target for a bounded time.
# Fails on any failing test, sanitizer report, fuzz crash or fuzz input slower than 1 s (the
# router's: 3 s, see fuzz/router.args).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-asan"
if [ ! -s "$root/resources/lumora_seed.db" ]; then
  echo "Leksikonet mangler: $root/resources/lumora_seed.db (bygg først med scripts/build.sh)" >&2
  exit 1
fi

# An address or undefined-behaviour report ends the test at once; leaks are reported when it
# ends. The deliberate process-lifetime objects are listed, each with its reason, in
# tests/lsan.supp.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14)"

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" \
  -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san" \
  -DLUMORA_BUILD_LEXICON=OFF -DLUMORA_BUILD_PAGE=OFF -DLUMORA_BUILD_FUZZERS=ON >/dev/null
# Test discovery runs the suites while building, so the sanitizer settings above apply there too.
cmake --build "$build" -j"$(nproc)"
echo "Sanitizer-bygget tok $SECONDS s"

status=0
cd "$build"
ctest --output-on-failure -j"$(nproc)" -LE 'x11|browser' || status=1
labelled="$(ctest -N -L 'x11')"
if grep -q 'Test *#' <<<"$labelled"; then
  ctest --output-on-failure -j1 -L 'x11' || status=1
fi
echo "Testene med sanitizere var ferdige etter $SECONDS s"
cd "$root"
"$root/scripts/fuzz.sh" --build "$build" --ci "${LUMORA_FUZZ_SECONDS:-20}" || status=1
echo "Sanitizer-steget tok $SECONDS s"
exit "$status"
