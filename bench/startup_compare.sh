#!/usr/bin/env bash
# The windowed start set beside a bare window that clears once: the median time from process
# start to the first frame presented and the peak memory then, over several runs of each,
# taken in turns so that machine noise hits both alike. The game's first frame is the black
# one its window opens with; the first frame its loop drew is shown beside it.
#   bench/startup_compare.sh [runs] [build dir]
set -euo pipefail
runs=${1:-7}
build=${2:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
game="$build/src/app/forecourt"
bare="$build/bench/bare_window"
for f in "$game" "$bare"; do
  [ -x "$f" ] || { echo "startup_compare: $f is not built (cmake --build --preset release)" >&2; exit 2; }
done
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for ((i = 0; i < runs; i++)); do
  "$bare" >>"$data/bare.jsonl"
  rm -rf "$data/store"
  "$game" --frames 1 --report --data-dir "$data/store" --assets "$root/assets" 2>/dev/null |
    python3 -c 'import json,sys; f=json.load(sys.stdin)["frameMs"]; print(json.dumps({"firstFrameMs": f["firstFrameMs"], "peakKb": f["firstFramePeakKb"], "gameMs": f["firstGameFrameMs"], "gamePeakKb": f["firstGameFramePeakKb"]}))' >>"$data/game.jsonl"
done
python3 - "$data/bare.jsonl" "$data/game.jsonl" <<'PY'
import json, statistics, sys
bare = [json.loads(l) for l in open(sys.argv[1])]
game = [json.loads(l) for l in open(sys.argv[2])]
def med(rows, k): return statistics.median(r[k] for r in rows)
bt, gt = med(bare, "firstFrameMs"), med(game, "firstFrameMs")
bm, gm = med(bare, "peakKb"), med(game, "peakKb")
print(f"runs {len(bare)}: first frame bare {bt:.1f} ms, game {gt:.1f} ms, ratio {gt / bt:.2f}x (at most 2 wanted)")
print(f"peak memory bare {bm / 1024:.1f} MB, game {gm / 1024:.1f} MB, ratio {gm / bm:.2f}x (at most 1.3 wanted)")
lt, lm = med(game, "gameMs"), med(game, "gamePeakKb")
print(f"first frame the game loop drew: {lt:.1f} ms, ratio {lt / bt:.2f}x; peak {lm / 1024:.1f} MB, ratio {lm / bm:.2f}x")
PY
