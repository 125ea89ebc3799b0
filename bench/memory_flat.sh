#!/usr/bin/env bash
# Peak memory of a long headless run with the bot: the peak RSS of a 1 h and of a 10 h run
# (game time), each from a fresh data folder, and their ratio. Several binaries are taken in
# turns, so a reference and a new build are measured in one sitting.
#   bench/memory_flat.sh [runs] [binary...]     (default: 2 runs of build/release's game)
# The wall clock is frozen (faketime) because quest sets rotate by it: with a running clock
# a run's play, and so its peak, depends on how fast the machine is. MEMORY_FLAT_CLOCK=running
# lets it run; MEMORY_FLAT_HOURS="1 4 10" measures other lengths (the first and last are
# compared).
set -euo pipefail
runs=${1:-2}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
bins=("$@")
[ ${#bins[@]} -gt 0 ] || bins=("$root/build/release/src/app/forecourt")
read -r -a hours <<<"${MEMORY_FLAT_HOURS:-1 10}"
for b in "${bins[@]}"; do
  [ -x "$b" ] || { echo "memory_flat: $b is not an executable (cmake --build --preset release)" >&2; exit 2; }
done
clock=()
if [ "${MEMORY_FLAT_CLOCK:-frozen}" != running ]; then
  command -v faketime >/dev/null || { echo "memory_flat: faketime is missing (apt-get install faketime)" >&2; exit 2; }
  clock=(faketime -f '2026-12-24 10:00:00')
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One short run per binary first, so the content check is behind it and no measured run pays it.
for i in "${!bins[@]}"; do
  mkdir -p "$work/cache$i"
  XDG_CACHE_HOME="$work/cache$i" "${bins[$i]}" --headless --frames 1 --data-dir "$work/warm$i" --assets "$root/assets" >/dev/null 2>&1
done

for ((r = 0; r < runs; r++)); do
  for i in "${!bins[@]}"; do
    for h in "${hours[@]}"; do
      d="$work/run"
      rm -rf "$d"
      XDG_CACHE_HOME="$work/cache$i" /usr/bin/time -f %M -o "$work/kb" "${clock[@]}" "${bins[$i]}" --headless --autoplay \
        --seconds $((h * 3600)) --seed 3 --data-dir "$d" --assets "$root/assets" >/dev/null 2>"$work/err" ||
        { echo "memory_flat: ${bins[$i]} failed:" >&2; tail -3 "$work/err" >&2; exit 1; }
      echo "$i $h $(tail -1 "$work/kb")" >>"$work/peaks"
    done
  done
done

python3 - "$work/peaks" "${hours[0]}" "${hours[-1]}" "${bins[@]}" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
first, last, bins = sys.argv[2], sys.argv[3], sys.argv[4:]
for i, b in enumerate(bins):
    peaks = {}
    for k, h, kb in rows:
        if int(k) == i:
            peaks.setdefault(h, []).append(int(kb) / 1024)
    line = ", ".join(f"{h} h " + "/".join(f"{v:.1f}" for v in vs) + " MB" for h, vs in peaks.items())
    ratio = statistics.median(peaks[last]) / statistics.median(peaks[first])
    print(f"{b}: peak RSS {line}; {last} h / {first} h = {ratio:.3f} (medians)")
PY
