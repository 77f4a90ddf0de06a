#!/bin/bash
# Benchmarks, run by hand or by `make bench` (never by CTest). Prints figures.
#   bench/run.sh [build-dir]
# Start-up: Vokabro's cold start to its painted home page and its memory after
# start, side by side with KDE's vocabulary trainers parley and kwordquiz
# (installed here when missing, for this run only; pass NO_PEERS=1 to skip them).
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${RUNS:-7}
BIN="$BUILD/bin/vokabro"
BENCH="$BUILD/bench/bench_startup"
BARE="$BUILD/bench/bench_bare_window"
[ -x "$BIN" ] && [ -x "$BENCH" ] && [ -x "$BARE" ] || { echo "build first: make build (missing $BIN or $BENCH)"; exit 1; }

SUDO=""; [ "$(id -u)" != 0 ] && SUDO=sudo
if [ -z "${NO_PEERS:-}" ]; then
  for p in parley kwordquiz; do
    command -v $p >/dev/null || { echo "installing $p for the comparison"; $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $p >/dev/null; }
  done
fi

# A private app folder with the built content and a settings file past the first run.
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
for d in data Help MuteData; do [ -d "$BUILD/bin/$d" ] && cp -r "$BUILD/bin/$d" "$HOME_DIR/"; done
cp "$BUILD"/bin/*.wav "$HOME_DIR/" 2>/dev/null
printf '[SystemSet]\nFirstRun=0\n' > "$HOME_DIR/Config.ini"
export XDG_RUNTIME_DIR="$HOME_DIR/xdg"; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy HOME="$HOME_DIR/user"; mkdir -p "$HOME"

# Each program the same way: process start to its first painted window.
# The bare Qt window first: the last column is each start as a multiple of it.
ARGS=(--runs "$RUNS" -- bare-qt "$BARE" -- vokabro "$BIN" --no-splash --home "$HOME_DIR")
if [ -z "${NO_PEERS:-}" ]; then
  ARGS+=(-- parley "$(command -v parley)" -- kwordquiz "$(command -v kwordquiz)")
fi
echo "== start-up: process start to first painted window (Xvfb 1280x800, $RUNS runs each; the first run is the coldest)"
xvfb-run -a -s "-screen 0 1280x800x24" "$BENCH" "${ARGS[@]}"
echo
echo "Vokabro is measured without its four-second start-up window (--no-splash); with it, the"
echo "splash is the first thing painted and the home page follows it after four seconds by design."

# The other benchmarks: each prints its own figures and goal.
[ -n "${STARTUP_ONLY:-}" ] && exit 0
export QT_QPA_PLATFORM=offscreen
for b in bench_store bench_words bench_sentences bench_games bench_userlib bench_audio_latency bench_audio_long bench_audio_mp3 bench_listen_mp3 bench_recordings bench_content bench_translate bench_pronunciation bench_pronunciation_frames bench_review; do
  if [ -x "$BUILD/bench/$b" ]; then
    echo
    echo "== $b"
    VK_SOURCE_DIR="$PWD" "$BUILD/bench/$b"
  fi
done
