#!/usr/bin/env bash
# The binary's command line: good runs exit 0, bad input gets one line on stderr and exit 2
# (1 for an unusable save folder), and a corrupt save file is left as it was.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

expect() {  # name, want-exit-code, want-stderr-substring, args...
  local name=$1 code=$2 text=$3
  shift 3
  local err rc
  err=$(timeout 60 "$bin" "$@" 2>&1 >/dev/null)
  rc=$?
  if [ "$rc" -ne "$code" ] || [[ "$err" != *"$text"* ]]; then
    echo "FAIL $name: exit $rc (want $code), stderr: $err"
    fails=$((fails + 1))
  elif [ "$code" -ne 0 ] && [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
    echo "FAIL $name: more than one line: $err"
    fails=$((fails + 1))
  fi
}

expect "headless run" 0 "" --headless --frames 30 --data-dir "$work/data"
expect "unknown flag" 2 "unknown option '--bogus'" --bogus
expect "bad frames" 2 "--frames takes a whole number" --headless --frames ten
expect "missing value" 2 "--seed needs a value" --headless --seed
expect "missing content" 2 "scenes/Main.json: missing" --headless --frames 1 --data-dir "$work/data" --assets "$work/nowhere"
printf '{"t":0.5,"key":"down","code":"Space"}\n{"t":0.6,"bad":1}\n' > "$work/bad.jsonl"
expect "broken input script" 2 "bad.jsonl:2:" --headless --frames 1 --data-dir "$work/data" --input "$work/bad.jsonl"
expect "screenshot needs the window" 2 "--screenshot needs the window" --headless --screenshot "$work/x.png"
expect "watch needs the window" 2 "--watch needs the window" --headless --watch
expect "balance needs headless" 2 "--balance needs --headless" --balance "$work/b.csv"
expect "unwritable balance file" 2 "cannot write the balance file" --headless --frames 1 --data-dir "$work/nodata" --balance "$work/nowhere/b.csv"
[ ! -e "$work/nodata" ] || { echo "FAIL unwritable balance file: the save folder was touched"; fails=$((fails + 1)); }
expect "balance run" 0 "" --headless --frames 1300 --data-dir "$work/data" --balance "$work/b.csv"
[ "$(head -1 "$work/b.csv")" = "second,level,dollars,fuel,banks,quests,offers,gifts,pile,other,upgrades,hired,videos" ] && [ "$(wc -l < "$work/b.csv")" -eq 4 ] \
  || { echo "FAIL balance run: $(cat "$work/b.csv")"; fails=$((fails + 1)); }
expect "bad quality" 2 "--quality takes a preset from 0 to 5" --headless --quality 9
expect "missing sdk value" 2 "--channel needs a value" --headless --channel
expect "unknown language" 2 "--lang takes zh or en, not 'fr'" --headless --lang fr
expect "language needs a value" 2 "--lang needs a value" --headless --lang
# A broken translation table costs the English texts, never the run.
cp -r "$(dirname "$0")/../fixtures/play" "$work/langplay"
mkdir -p "$work/langplay/lang"
printf '{"设置": 7}' > "$work/langplay/lang/en.json"
err=$(timeout 60 "$bin" --headless --frames 5 --lang en --data-dir "$work/lang" --assets "$work/langplay" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 0 ] && [ "$err" == "forecourt: lang/en.json: '设置': expected a text, got number" ] \
  || { echo "FAIL broken language table: exit $rc, stderr: $err"; fails=$((fails + 1)); }
# The content folder's remote configuration is content: broken, the run stops before the save
# folder is touched.
cp -r "$(dirname "$0")/../fixtures/play" "$work/rcplay"
printf '{"jg": ' > "$work/rcplay/remote-config.json"
expect "broken shipped remote config" 2 "remote-config.json: invalid JSON" --headless --frames 1 --data-dir "$work/rcdata" --assets "$work/rcplay"
[ ! -e "$work/rcdata" ] || { echo "FAIL broken shipped remote config: the save folder was touched"; fails=$((fails + 1)); }
printf '{"t":0.1,"touch":"begin","id":0,"x":10,"y":10}\n{"t":0.2,"touch":"end","id":0,"x":10,"y":10}\n' > "$work/good.jsonl"
expect "input script" 0 "" --headless --frames 30 --data-dir "$work/data" --input "$work/good.jsonl" --cohort "Sound Effects"
touch "$work/file"
expect "unusable data dir" 1 "cannot create" --headless --frames 1 --data-dir "$work/file/sub"
mkdir -p "$work/bad"
head -c 4096 /dev/urandom > "$work/bad/prefs.sqlite3"
cp "$work/bad/prefs.sqlite3" "$work/copy"
expect "corrupt store" 1 "is not a database" --headless --frames 1 --data-dir "$work/bad"
cmp -s "$work/bad/prefs.sqlite3" "$work/copy" || { echo "FAIL corrupt store: the file was changed"; fails=$((fails + 1)); }

# Hostile values and files: refused at once with one line, never a hang or a crash.
for s in nan inf -inf 1e30 10000001; do
  expect "seconds $s" 2 "--seconds takes a number of seconds up to 10000000, not '$s'" --headless --seconds "$s"
done
expect "frames beyond a billion" 2 "--frames takes a whole number of frames up to 1000000000" --headless --frames 1000000001
expect "line break in a flag" 2 "unknown option '--a\\nb'" $'--a\nb'
expect "input is a folder" 2 "is not a regular file" --headless --frames 1 --data-dir "$work/data" --input "$work"
expect "input is a device" 2 "/dev/zero is not a regular file" --headless --frames 1 --data-dir "$work/never" --input /dev/zero
expect "remote config is a folder" 2 "is not a regular file" --headless --frames 1 --data-dir "$work/data" --remote-config "$work"
printf '{"t":1e309,"key":"down","code":"Space"}\n' > "$work/huge.jsonl"
expect "huge number in input" 2 "huge.jsonl:1: number out of range at line 1, column 6" --headless --frames 1 --data-dir "$work/never" --input "$work/huge.jsonl"
{ printf '{"t":1,"joystick":'; head -c 20000 /dev/zero | tr '\0' '['; printf '}\n'; } > "$work/deep.jsonl"
expect "deep input line" 2 "deep.jsonl:1: nested deeper than 512 levels" --headless --frames 1 --data-dir "$work/data" --input "$work/deep.jsonl"
{ printf '{"t":1,'; head -c 100000 /dev/zero | tr '\0' ' '; printf '}\n'; } > "$work/long.jsonl"
expect "long input line" 2 "long.jsonl:1: line longer than 65536 bytes" --headless --frames 1 --data-dir "$work/data" --input "$work/long.jsonl"
mkdir -p "$work/hostile/scenes" "$work/hostile/prefabs"
{ printf '{"objects": [{"name": "A", "position": '; head -c 90000 /dev/zero | tr '\0' '['; printf '}]}'; } > "$work/hostile/scenes/Main.json"
expect "deep scene" 2 "scenes/Main.json: nested deeper than 512 levels at line 1, column 549" --headless --frames 1 --data-dir "$work/never" --assets "$work/hostile"
printf '{"objects": [{"name": "Pipe", "prefab": "Pipe"}]}' > "$work/hostile/scenes/Main.json"
mkfifo "$work/hostile/prefabs/Pipe.json"
expect "prefab is a pipe" 2 "prefabs/Pipe.json is not a regular file" --headless --frames 1 --data-dir "$work/never" --assets "$work/hostile"
printf '{"objects": [{"name": "Two\\nLines", "oops": 1}]}' > "$work/hostile/scenes/Main.json"
expect "line break in a name" 2 'scenes/Main.json: Two\nLines: oops: unknown key' --headless --frames 1 --data-dir "$work/never" --assets "$work/hostile"
[ ! -e "$work/never" ] || { echo "FAIL hostile content: the save folder was made"; fails=$((fails + 1)); }

report=$("$bin" --headless --frames 12 --report --data-dir "$work/data")
[[ "$report" == *'"frames": 12'* && "$report" == *'"scene": "Level 1"'* ]] || { echo "FAIL report: $report"; fails=$((fails + 1)); }
# The bot takes the money pile and buys the first pump within seconds; the timeline says when.
timeline=$("$bin" --headless --autoplay --seconds 12 --report --data-dir "$work/bot" | tr -d ' \n')
[[ "$timeline" == *'"timeline":[{"build":"L1.Pump1.Spot","cost":100,"second":'* ]] || { echo "FAIL timeline: $timeline"; fails=$((fails + 1)); }

# Another content folder plays, and its dump shows the objects with their fields, the same
# for two runs with the same seed.
here=$(cd "$(dirname "$0")/../.." && pwd)
play="$here/tests/fixtures/play"
for n in 1 2; do
  "$bin" --headless --frames 30 --seed 7 --data-dir "$work/play$n" --assets "$play" --dump "$work/dump$n.json" \
    || { echo "FAIL play fixture: exit $?"; fails=$((fails + 1)); }
done
cmp -s "$work/dump1.json" "$work/dump2.json" || { echo "FAIL dump: two runs differ"; fails=$((fails + 1)); }
for want in '"path": "Station/Pump 1"' '"tag": "PumpSensor"' '"type": "BoxCollider"' '"fieldOfView": 40.0' \
            '"barrel": {' '"prefab": "props/Barrel"' '"path": "Core/Sound"' \
            '"path": "Lane/Pump"' '"type": "Pump"' '"fillUpLerpDuration": 2.0' \
            '"path": "CarRed(Clone)"' '"type": "Vehicle"' '"maxFillableAmount": 100' \
            '"path": "Player"' '"type": "PlayerController"' '"movementSpeed": 3.0'; do
  grep -qF "$want" "$work/dump1.json" || { echo "FAIL dump: no $want"; fails=$((fails + 1)); }
done

# A broken folder: every problem on its own line, nothing played, exit 2.
mkdir -p "$work/broken/scenes" "$work/broken/prefabs"
printf '{"objects": [{"name": "A", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]}' > "$work/broken/scenes/Main.json"
printf '{"objects": [{"prefab": "../../escape"}]}' > "$work/broken/scenes/Level 1.json"
printf '{"name": "P", "components": [{"type": "Nope"}]}' > "$work/broken/prefabs/P.json"
err=$("$bin" --headless --frames 1 --data-dir "$work/never" --assets "$work/broken" 2>&1 >/dev/null); rc=$?
want=$'scenes/Level 1.json: escape: prefab: prefab \'../../escape\' must be a relative name inside the prefab folder
scenes/Main.json: A: Camera.fieldOfView: expected a number, got "wide"
prefabs/P.json: P: components[0]: unknown component \'Nope\''
[ "$rc" -eq 2 ] && [ "$err" == "$want" ] || { echo "FAIL broken folder: exit $rc, stderr: $err"; fails=$((fails + 1)); }
[ ! -e "$work/never" ] || { echo "FAIL broken folder: the save folder was made"; fails=$((fails + 1)); }

# The component reference in docs/content.md is what the binary generates.
cp "$here/docs/content.md" "$work/content.md"
"$bin" --write-docs "$work/content.md" && cmp -s "$here/docs/content.md" "$work/content.md" \
  || { echo "FAIL docs/content.md is stale: run scripts/write-docs"; fails=$((fails + 1)); }
"$bin" --list-components | cmp -s - <(sed -n '/generated, do not edit/,/end of component reference/p' "$here/docs/content.md" | sed '1,2d;$d' | sed '$d') \
  || { echo "FAIL --list-components differs from docs/content.md"; fails=$((fails + 1)); }

[ "$fails" -eq 0 ] && echo "cli: all cases passed"
exit "$fails"
