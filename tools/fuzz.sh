#!/bin/bash
# Runs the spreadsheet readers' fuzz targets for SECONDS each (default 30) on a copy of
# their corpus; a crash leaves its input in BUILD/fuzz/ and fails the run. TARGETS default
# to the ones CI runs (xlsx xls csv); freexl runs FreeXL in process and finds FreeXL's own
# faults (tests/fuzz/README.md).
# Usage: tools/fuzz.sh BUILD-FUZZ-DIR [SECONDS [TARGET...]]
set -euo pipefail
build=${1:?build folder configured with -DVK_FUZZ=ON}
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(xlsx xls csv)
root="$(cd "$(dirname "$0")/.." && pwd)"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
for t in "${targets[@]}"; do
  work=$(mktemp -d "$(cd "$build" && pwd)/fuzz/corpus-$t.XXXXXX")
  cp -a "$root/tests/fuzz/corpus/$t/." "$work/"
  echo "fuzz_$t: ${seconds} s"
  # FreeXL leaks on damaged files; in the helper that ends with the process, so only the
  # leaks of our own readers count.
  leaks=1
  [ "$t" = freexl ] && leaks=0
  export ASAN_OPTIONS=detect_leaks=$leaks:allocator_may_return_null=1
  (cd "$build/fuzz" && ./fuzz_$t -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 \
      -print_final_stats=1 "$work" 2>&1 | tail -n 12)
  rm -rf "$work"
done
