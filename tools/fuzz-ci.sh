#!/bin/bash
# CI's fuzzing: builds the spreadsheet readers' libFuzzer targets with clang (AddressSanitizer,
# UBSan) in build-fuzz/, runs the xlsx, xls and csv targets SECONDS each (default 30) from
# tests/fuzz/corpus, and runs FreeXL in process once over the seed workbooks (the reading
# must come back unchanged through the helper's stream). Fails on any finding.
# Usage: tools/fuzz-ci.sh [SECONDS]   (JOBS=N limits the build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzz
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVK_FUZZ=ON -DVK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_xlsx fuzz_xls fuzz_csv fuzz_freexl
tools/fuzz.sh "$build" "$seconds" xlsx xls csv
# Only the writers' seed workbooks: on the mutated ones FreeXL reads stack garbage, which
# may differ from run to run.
echo "fuzz_freexl: the seed workbooks"
(cd "$build/fuzz" && ASAN_OPTIONS=detect_leaks=0 ./fuzz_freexl -runs=0 "$OLDPWD"/tests/fuzz/corpus/freexl/seed-*.xls \
  2>&1 | tail -n 3)
