#!/usr/bin/env bash
# Builds the Windows installer from a Windows build folder and tries it under Wine as a user
# would, silently: install, find both programs, the Start-menu shortcuts (the program's own and
# the one that follows WSJT-X's log) and the entry in the installed programs, convert a log with
# the installed command line, uninstall, and find nothing of it left.
# Usage: windows_installer_test.sh BUILD_FOLDER FIXTURES_FOLDER
set -euo pipefail
build=$1 fixtures=$2
source "$(dirname "$0")/../window_win32/wine_session.sh"
command -v makensis >/dev/null || { echo "SKIP: makensis is not installed"; exit 77; }

work=$(mktemp -d)
trap 'stop_wine_session; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
installer=$(ls "$work"/*.exe)
start_wine_session "$build/wine-prefix"

drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/adif2tabulon"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\adif2tabulon'
# The prefix is the build's one for all the Windows tests; a run of this test that stopped
# half-way may have left the program installed there, which would spoil the comparison below.
if [ -e "$installed" ] || [ -n "$(find "$drive_c" -name 'ADIF to Tabulon File Converter.lnk')" ]
then
  reset_wine_prefix
  wineserver -p
fi
files_on_drive_c() {
  (cd "$drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
}
before=$(files_on_drive_c)

wine "$installer" /S
for program in adif2tabulon.exe adif2tabulon-cli.exe; do
  [ -f "$installed/bin/$program" ] || fail "$program is not installed"
done
cmp "$installed/LICENSE" "$(dirname "$0")/../../LICENSE" || fail "the license is not installed"
shortcut=$(find "$drive_c" -name 'ADIF to Tabulon File Converter.lnk' -path '*Start Menu*')
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
# Started from the shortcut, the program writes its logs where every user may write.
link_texts=$(strings -a -el "$shortcut")
grep -qix 'C:\\users\\Public\\Documents' <<<"$link_texts" || fail "the shortcut holds: $link_texts"
# Beside it, the entry that starts the window following WSJT-X's log, in the same place.
follow_shortcut="$(dirname "$shortcut")/Follow WSJT-X log.lnk"
[ -f "$follow_shortcut" ] || fail "no Start-menu shortcut to follow WSJT-X's log beside $shortcut"
follow_texts=$(strings -a -el "$follow_shortcut")
# (Its arguments come after their length, which strings may take for a tab.)
grep -qx -- $'\t\\?--follow' <<<"$follow_texts" || fail "the follow shortcut holds: $follow_texts"
grep -qix 'C:\\users\\Public\\Documents' <<<"$follow_texts" ||
  fail "the follow shortcut holds: $follow_texts"
entry=$(wine reg query "$uninstall_key" /v DisplayName)
grep -q 'ADIF to Tabulon File Converter' <<<"$entry" || fail "no entry in the installed programs"

mkdir "$work/out"
wine "$installed/bin/adif2tabulon-cli.exe" --wsjtx --output-dir "$(windows_path "$work/out")" \
  "$(windows_path "$fixtures/lowercase-tags.adi")" >/dev/null
cmp "$work/out/Tabulon_local_log Q2BBB.csv" "$fixtures/lowercase-tags.expected.csv"
cmp "$work/out/Q2BBB WSJTX.LOG" "$fixtures/lowercase-tags.expected.wsjtx"

# The uninstaller runs from a copy of itself and returns at once; wait for it to finish.
wine "$installed/Uninstall.exe" /S
for _ in $(seq 300); do
  [ -e "$installed" ] || [ -e "$shortcut" ] || break
  sleep 0.2
done
after=$(files_on_drive_c)
[ "$after" = "$before" ] || fail "left behind: $(comm -13 <(echo "$before") <(echo "$after"))"
for key in "$uninstall_key" 'HKLM\Software\adif2tabulon developers'; do
  ! wine reg query "$key" >/dev/null 2>&1 || fail "the registry key $key stayed"
done
echo "PASS: $(basename "$installer") installs both programs, the license, the shortcut and the entry," \
  "converts, and uninstalls without a trace"
