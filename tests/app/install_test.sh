#!/usr/bin/env bash
# `cmake --install` of a build: the desktop entry, icon and assets land where desktops look,
# and the installed game plays its own copy of the assets from any folder; --assets still wins.
set -u
build=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }

cmake --install "$build" --prefix "$work/usr" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
for f in bin/forecourt share/applications/forecourt.desktop share/icons/hicolor/scalable/apps/forecourt.svg \
         share/forecourt/assets/scenes/Main.json share/forecourt/assets/lang/en.json; do
  [ -e "$work/usr/$f" ] || fail "not installed: $f"
done
entry=$work/usr/share/applications/forecourt.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" == "forecourt" ] || fail "Exec= is '$exec_line'"
grep -qx 'Icon=forecourt' "$entry" || fail "the entry names no icon forecourt"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry" || fail "desktop-file-validate"; fi

# Started from elsewhere, by the name the entry gives, the installed binary finds its assets.
cd "$work"
export PATH="$work/usr/bin:$PATH"
report=$($exec_line --headless --frames 10 --report --data-dir "$work/data" 2>&1) || fail "installed run: $report"
[[ "$report" == *'"scene": "Level 1"'* ]] || fail "installed run: $report"
# Its own copy, not the checkout: a broken installed scene stops it...
printf '{' > "$work/usr/share/forecourt/assets/scenes/Main.json"
err=$($exec_line --headless --frames 1 --data-dir "$work/data" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] && [[ "$err" == *"scenes/Main.json"* ]] || fail "installed assets not used: exit $rc, $err"
# ...unless --assets names another folder.
$exec_line --headless --frames 10 --data-dir "$work/data2" --assets "$here/tests/fixtures/play" >/dev/null 2>&1 || fail "--assets does not win"

[ "$fails" -eq 0 ] && echo "install: all cases passed"
exit "$fails"
