#!/bin/bash
# Runs each spreadsheet reader's fuzz target for SECONDS (default 30) on a copy of its
# corpus; a crash leaves its input in BUILD/fuzz/ and fails the run.
# Usage: tools/fuzz.sh BUILD-FUZZ-DIR [SECONDS]
set -euo pipefail
build=${1:?build folder configured with -DVK_FUZZ=ON}
seconds=${2:-30}
root="$(cd "$(dirname "$0")/.." && pwd)"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
for t in xlsx xls csv; do
  work=$(mktemp -d)
  cp -a "$root/tests/fuzz/corpus/$t/." "$work/"
  echo "fuzz_$t: ${seconds} s"
  (cd "$build/fuzz" && ./fuzz_$t -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 \
      -print_final_stats=1 "$work" 2>&1 | tail -n 12)
  rm -rf "$work"
done
