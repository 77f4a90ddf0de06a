#!/bin/bash
# Source rules CI enforces before building: no include climbs out of a library's folder
# ("../"), which would bypass the per-library include folders that keep the layers apart.
# With --format it also requires every C++ file to be clang-formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
status=0
climbing=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' "${files[@]}" || true)
if [ -n "$climbing" ]; then
  echo "check-source: includes that climb out of their folder:"
  echo "$climbing"
  status=1
fi
unformatted=()
[ "${1:-}" = "--format" ] || files=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-source: not clang-formatted (run: clang-format -i FILE):"
  printf '  %s\n' "${unformatted[@]}"
  status=1
fi
[ $status -eq 0 ] && echo "check-source: no climbing includes${files:+, every file formatted}"
exit $status
