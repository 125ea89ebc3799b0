#!/usr/bin/env bash
# Kills a headless autoplay run with SIGKILL at random moments, restarting it on the same data
# folder each time, and checks after every kill that the store opens, the profile reads and no
# play older than the last save was lost. Prints the figures; exits non-zero on any failure.
#
#   tests/app/crash_test.sh BINARY [KILLS [LONGEST_RUN_SECONDS]]
#
# FORECOURT_AUTOSAVE_SECONDS (default 5 here, 60 in the game) sets the save interval in
# seconds of play; CRASH_SEED repeats a sequence of kill moments; CRASH_VERBOSE=1 prints
# every kill.
set -u
bin=$1
kills=${2:-30}
longest=${3:-2.0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
export FORECOURT_AUTOSAVE_SECONDS=${FORECOURT_AUTOSAVE_SECONDS:-5}
RANDOM=${CRASH_SEED:-$$}
have_sqlite=$(command -v sqlite3 >/dev/null && echo 1 || echo 0)

corrupt=0 unreadable=0 older_lost=0 most_lost=0
for ((i = 1; i <= kills; i++)); do
  FORECOURT_SAVE_TRACE=1 "$bin" --headless --autoplay --seconds 1000000 --data-dir "$data" >/dev/null 2>"$work/run.err" &
  pid=$!
  sleep "$(awk -v r=$RANDOM -v m="$longest" 'BEGIN { printf "%.3f", 0.05 + r / 32767 * m }')"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null

  # The last whole trace line: how much the run had played, and how much its last save held.
  read -r played saved < <(grep -E '^save-trace [a-z]+ played [0-9.]+ stored [0-9.]+$' "$work/run.err" | tail -1 |
                           awk '{ print $4, $6 }')
  played=${played:-0}
  saved=${saved:-0}

  if [ "$have_sqlite" = 1 ] && [ -e "$data/prefs.sqlite3" ] &&
     [ "$(sqlite3 "$data/prefs.sqlite3" 'PRAGMA integrity_check' 2>&1)" != ok ]; then
    echo "kill $i: the store fails its integrity check"
    corrupt=$((corrupt + 1))
  fi
  # The game's own start: the store must open and the profile must read.
  "$bin" --headless --frames 1 --report --data-dir "$data" >"$work/report.json" 2>"$work/check.err"
  rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "kill $i: the next start fails (exit $rc): $(head -1 "$work/check.err")"
    corrupt=$((corrupt + 1))
    continue
  fi
  if grep -q 'the stored profile cannot be read' "$work/check.err"; then
    echo "kill $i: the profile does not read: $(head -1 "$work/check.err")"
    unreadable=$((unreadable + 1))
  fi
  stored=$(grep -oE '"timePlayed": [0-9.e+-]+' "$work/report.json" | awk '{ print $2 }')
  stored=${stored:-0}
  verdict=$(awk -v p="$played" -v s="$saved" -v st="$stored" -v m="$most_lost" 'BEGIN {
    lost = p - st; if (lost < 0) lost = 0
    printf "%s %.3f %.3f", (st + 0.01 < s ? "older" : "ok"), lost, (lost > m ? lost : m) }')
  read -r state lost most_lost <<<"$verdict"
  if [ "$state" = older ]; then
    echo "kill $i: the store holds $stored s of play, but a save of $saved s had been made"
    older_lost=$((older_lost + 1))
  fi
  [ -n "${CRASH_VERBOSE:-}" ] && echo "kill $i: played $played s, last save $saved s, stored $stored s, lost $lost s"
done

echo "crash: $kills kills, $corrupt corrupt stores, $unreadable unreadable profiles, $older_lost losses of saved play," \
     "most play lost at a kill $most_lost s (a save every $FORECOURT_AUTOSAVE_SECONDS s of play)"
[ $((corrupt + unreadable + older_lost)) -eq 0 ]
