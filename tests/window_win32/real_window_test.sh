#!/usr/bin/env bash
# Drives the real adif2tabulon.exe under Wine on a virtual X display as a person would, with the
# mouse and the keyboard through XTEST: convert a real log through the file dialog, again with
# "WSJT-X format" ticked, then a log with a bad length, then Exit by Tab and Enter. The logs written must equal
# the Linux command line's byte for byte. Screenshots of each step go to SHOTS. Wine runs in
# English (cmake/wine-prefix.sh), so the file dialog is "Open". Every failure says why on
# standard error, with the windows shown and SHOTS/failure.png.
# The status line says what the conversion gave, in the command line's words, as the control
# holds it and as it reads on the screen, at 96 and at 144 DPI. A window started minimized
# converts the log it was given.
# Then a log of 20,000 contacts given as argument: the window must keep answering, watched by
# WATCH.exe, and show the busy cursor. Last, `--follow` without a file: WSJT-X's own log of
# 20,000 contacts under %LOCALAPPDATA%, appended to while the window follows it; the caption
# names it, after each append the logs equal the Linux command line's of the log so far, and the
# window answers throughout. While HOLD.exe holds the Tabulon log open as a spreadsheet does, a
# new contact brings no box, the status line says so, and the contact is written once the file
# is free, without a click.
# Usage: real_window_test.sh WINDOW.exe BOX_TEXT.exe WATCH.exe HOLD.exe HOST_CLI SAMPLE.adi BAD.adi
#        PREFIX SHOTS
set -euo pipefail
exe=$1 box_text=$2 watch=$3 hold=$4 host_cli=$5 sample=$6 bad=$7 prefix=$8 shots=$9
source "$(dirname "$0")/wine_session.sh"
for tool in import xclip tesseract; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$host_cli" ] || { echo "SKIP: no Linux command line at $host_cli to compare with"; exit 77; }

work=$(mktemp -d)
app_pid=""
watch_pid=""
hold_pid=""
dpi_changed=""
wsjtx_folder=""
failure_reported=""
wine_session_shots=$shots
cleanup() {
  local status=$? command=$BASH_COMMAND
  # A command that failed under `set -e` has said nothing of its own; name it.
  if [ "$status" != 0 ] && [ "$status" != 77 ] && [ -z "$failure_reported" ]; then
    (wine_session_fail "\"$command\" ended with status $status") || true
  fi
  if [ "$status" != 0 ] && [ -s "$work/app.log" ]; then
    echo "adif2tabulon.exe wrote:" >&2
    cat "$work/app.log" >&2
  fi
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
  [ -n "$hold_pid" ] && kill "$hold_pid" 2>/dev/null
  [ -n "$dpi_changed" ] && set_dpi 96
  [ -n "$wsjtx_folder" ] && rm -rf "$wsjtx_folder"
  stop_wine_session
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" "$work/expected-once" "$work/expected-twice" "$work/expected-large" "$shots"
cp "$sample" "$work/sample.adi"
cp "$bad" "$work/bad.adi"
start_wine_session "$prefix"

form_caption="ADIF to Tabulon Log File Conversion"
status_control=109  # the status line's control number: 101 and its place in the form's list
application_title="ADIF to Tabulon File Converter"
shot() { sleep 0.5; xdotool mousemove 1000 740; sleep 0.3; import -window root "$shots/$1.png"; }
fail() { failure_reported=yes; wine_session_fail "$@"; }
click() { xdotool windowactivate --sync "$form"; xdotool mousemove --window "$form" "$1" "$2" click 1; }
# The text of the focused control or box, through the clipboard.
copied_text() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
# Copies the box at $1,$2 and prints its text once the clipboard holds $3, or after 10 seconds
# what it holds then: Wine hands the copied text to the X clipboard a moment after the keys,
# and may first hand over what it held before.
copy_box() {
  local _
  printf '' | xclip -selection clipboard
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  for _ in $(seq 100); do
    [ "$(copied_text)" = "$3" ] && break
    sleep 0.1
  done
  copied_text
}
convert_through_dialog() {
  click 152 20  # "Select  and convert ADI file": 145 x 25 at 80, 8
  local dialog
  dialog=$(wait_for_window Open)
  xdotool windowactivate --sync "$dialog"
  xdotool type --delay 30 "$(windows_path "$1")"
  xdotool key Return
  wait_for_window_gone Open
}
# Reads the form off the screen as an operator reads it, the picture enlarged for the reader:
# the status line must say what the conversion gave. $1 names the DPI in a failure.
status_reads_on_screen() {
  local place
  xdotool mousemove 1000 740
  sleep 0.5
  place=$(xwininfo -id "$form" | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /^  Width/ {w = $NF} /^  Height/ {h = $NF}
    END {print w "x" h "+" x "+" y}')
  import -window root -crop "$place" +repage -resize 300% "$work/screen.png"
  tesseract "$work/screen.png" "$work/screen" >/dev/null 2>&1
  grep -q "contacts kept[.,] .* already in the log[.,] .* skipped for having no date" "$work/screen.txt" ||
    fail "at $1 DPI the status line does not read on the screen: $(tr '\n' ' ' <"$work/screen.txt")"
}
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
# Waits until the file exists and has stopped growing.
wait_for_file() {
  local size=-1 _
  for _ in $(seq 300); do
    if [ -e "$1" ] && [ "$(stat -c %s "$1")" = "$size" ]; then return 0; fi
    [ -e "$1" ] && size=$(stat -c %s "$1")
    sleep 0.2
  done
  fail "$1 was not written"
}

(cd "$work/run" && exec wine "$exe") >"$work/app.log" 2>&1 &
app_pid=$!
form=$(wait_for_window "$form_caption")
shot 1-started

gave=$("$host_cli" --output-dir "$work/expected-once" "$work/sample.adi" 2>&1 >/dev/null |
  sed -n 's|^adif2tabulon-cli: .*/sample\.adi: ||p')
csv_name=$(cd "$work/expected-once" && ls)
convert_through_dialog "$work/sample.adi"
wait_for_file "$work/run/$csv_name"
shot 2-converted
cmp "$work/run/$csv_name" "$work/expected-once/$csv_name" || fail "the CSV log differs"
status_line=$(wine "$box_text" "$form_caption" "$status_control" | tr -d '\r')
[ "$status_line" = "sample.adi: $gave" ] ||
  fail "the status line says \"$status_line\", not \"sample.adi: $gave\""
status_reads_on_screen 96
csv_path="$(windows_path "$work/run")\\$csv_name"
[ "$(copy_box 280 50 "$csv_path")" = "$csv_path" ] ||
  fail "Edit1 shows $(copied_text)"

# The run state keeps each contact once, so converting the same log again adds nothing: the
# second log is what the command line writes from the log given twice.
"$host_cli" --wsjtx --output-dir "$work/expected-twice" "$work/sample.adi" "$work/sample.adi" \
  >/dev/null
wsjtx_name=$(cd "$work/expected-twice" && ls | grep 'WSJTX.LOG$')
click 264 16  # "WSJT-X format": 97 x 17 at 256, 8
convert_through_dialog "$work/sample.adi"
wait_for_file "$work/run/$wsjtx_name"
shot 3-converted-with-wsjtx
cmp "$work/run/$csv_name" "$work/expected-twice/$csv_name" || fail "the second CSV log differs"
cmp "$work/run/$wsjtx_name" "$work/expected-twice/$wsjtx_name" || fail "the WSJT-X log differs"
wsjtx_path="$(windows_path "$work/run")\\$wsjtx_name"
[ "$(copy_box 280 70 "$wsjtx_path")" = "$wsjtx_path" ] ||
  fail "Edit2 shows $(copied_text)"

before=$(cd "$work/run" && ls -l --time-style=+%s.%N)
convert_through_dialog "$work/bad.adi"
box=$(wait_for_window "$application_title")
shot 4-error-box
shown=$(wine "$box_text" "$application_title" | tr -d '\r')
[ "$shown" = "'4x' is not a valid integer value."$'\n'"Line 5 of bad.adi" ] ||
  fail "the error box shows: $shown"
xdotool windowactivate --sync "$box"
xdotool key Return
wait_for_window_gone "$application_title"

# Exit by the keyboard, as on any Windows form: from the record box, Tab moves on to Edit1 and
# then to Exit (the box must not take the Tabs), and Enter presses the focused button.
click 280 200  # the record box: 401 x 217 at 80, 104
xdotool key Tab Tab Return
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end on Tab, Tab, Enter from the record box"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || fail "the program ended with status $status"
[ "$(cd "$work/run" && ls -l --time-style=+%s.%N)" = "$before" ] ||
  fail "files were written after the last conversion"

# A log dropped on the program's icon: Windows starts the program with the log's path as its
# argument. It is converted once the window is up, into the folder the program started in.
mkdir "$work/given"
(cd "$work/given" && exec wine "$exe" "$(windows_path "$work/sample.adi")") >"$work/app-given.log" 2>&1 &
app_pid=$!
form=$(wait_for_window "$form_caption")
wait_for_file "$work/given/$csv_name"
shot 5-converted-from-argument
cmp "$work/given/$csv_name" "$work/expected-once/$csv_name" ||
  fail "the CSV log of a log given as argument differs"
click 468 16  # "Exit": 41 x 17 at 448, 8
wait "$app_pid" || fail "the program given a log ended with status $?"
app_pid=""

# Started minimized, as a shortcut set to run minimized or the Startup folder starts it, the
# window is never activated; it converts the log it was given all the same.
# `start` runs it in its own folder, so the logs go beside the log it was given.
mkdir "$work/minimized"
cp "$work/sample.adi" "$work/minimized/"
(cd "$work/minimized" && wine start /min /unix "$exe" "$(windows_path "$work/minimized/sample.adi")") \
  >"$work/app-minimized.log" 2>&1
wait_for_file "$work/minimized/$csv_name"
cmp "$work/minimized/$csv_name" "$work/expected-once/$csv_name" ||
  fail "the CSV log of a log given to a minimized window differs"
# Its process, as Wine names it by its Windows path; not this script, which names the program.
pkill -f '^[A-Z]:\\.*adif2tabulon\.exe' || true
wait_for_window_gone "$form_caption"

# At 144 DPI (150 %) the status line still reads whole on the screen.
dpi_changed=yes
set_dpi 144
mkdir "$work/dpi-144"
(cd "$work/dpi-144" && exec wine "$exe" "$(windows_path "$work/sample.adi")") >"$work/app-144.log" 2>&1 &
app_pid=$!
form=$(wait_for_window "$form_caption")
wait_for_file "$work/dpi-144/$csv_name"
status_reads_on_screen 144
shot 5-converted-at-144-dpi
click 702 24  # "Exit", at 150 %
wait "$app_pid" || fail "the program at 144 DPI ended with status $?"
app_pid=""
set_dpi 96
dpi_changed=""

# A large log keeps the window answering while it converts: the system's hung-window check
# (WM_NULL with SMTO_ABORTIFHUNG) never waits 3 seconds for it, where filling the record box in
# one step took several under Wine, and the busy cursor shows until the records are shown.
mkdir "$work/large"
write_generated_log "$work/large.adi" 20000
"$host_cli" --output-dir "$work/expected-large" "$work/large.adi" >/dev/null
(cd "$work/large" && exec wine "$exe" "$(windows_path "$work/large.adi")") >"$work/app-large.log" 2>&1 &
app_pid=$!
watched=$(wine "$watch" "$form_caption" "$(windows_path "$work/large")\\Tabulon_local_log Q2BBB.csv" \
  3000 </dev/null 2>&1) || fail "converting 20,000 contacts: $watched"
echo "20,000 contacts: $watched"
[[ "$watched" == *"busy cursor seen"* ]] || fail "no busy cursor while converting 20,000 contacts"
form=$(wait_for_window "$form_caption")
shot 6-converted-large
cmp "$work/large/Tabulon_local_log Q2BBB.csv" "$work/expected-large/Tabulon_local_log Q2BBB.csv" ||
  fail "the CSV log of 20,000 contacts differs"
click 468 16
wait "$app_pid" || fail "the program given a large log ended with status $?"
app_pid=""

# Started with --follow and no file, the window follows WSJT-X's own log where WSJT-X keeps it.
local_app_data=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' </dev/null | tr -d '\r')")
[ -d "$local_app_data" ] || fail "%LOCALAPPDATA% is not a folder: $local_app_data"
wsjtx_folder="$local_app_data/WSJT-X"
mkdir -p "$wsjtx_folder" "$work/following" "$work/plain"
wsjtx_log="$wsjtx_folder/wsjtx_log.adi"
write_generated_log "$wsjtx_log" 20000
(cd "$work/following" && exec wine "$exe" --follow) >"$work/app.log" 2>&1 &
app_pid=$!
following_caption="$form_caption — following wsjtx_log.adi"
done_file="$work/following/done"
wine "$watch" "$following_caption" "$(windows_path "$work/following")\\done" 3000 \
  </dev/null >"$work/watch.log" 2>&1 &
watch_pid=$!
form=$(wait_for_window "$following_caption")
csv="$work/following/Tabulon_local_log Q2BBB.csv"
# Waits until the followed logs equal the Linux command line's of the log as it stands.
same_as_plain() {
  local _
  rm -f "$work/plain/"*
  "$host_cli" --wsjtx --output-dir "$work/plain" "$wsjtx_log" >/dev/null
  for _ in $(seq 600); do
    cmp -s "$csv" "$work/plain/Tabulon_local_log Q2BBB.csv" && return 0
    sleep 0.1
  done
  fail "following $1, the CSV log differs from the Linux command line's"
}
contact() {
  printf '<CALL:6>Q9Z%03d <QSO_DATE:8>20230408 <TIME_ON:6>12%04d <MODE:3>FT8 ' "$1" "$1"
  printf '<STATION_CALLSIGN:5>Q2BBB <EOR>\n'
}
same_as_plain "20,000 contacts"
for number in 1 2 3; do
  contact "$number" >>"$wsjtx_log"
  same_as_plain "contact $number"
done
# Ticked, the option counts from the next write on. The click reaches the window through X and
# Wine a moment after xdotool returns, and a look may start meanwhile.
click 264 16
sleep 1
contact 4 >>"$wsjtx_log"
same_as_plain "contact 4"
for _ in $(seq 100); do
  cmp -s "$work/following/Q2BBB WSJTX.LOG" "$work/plain/Q2BBB WSJTX.LOG" && break
  sleep 0.1
done
cmp "$work/following/Q2BBB WSJTX.LOG" "$work/plain/Q2BBB WSJTX.LOG" ||
  fail "following, the WSJT-X log differs from the Linux command line's"
shot 7-following

# Another program holds the Tabulon log open, reading and writing and sharing only reads, while a
# contact comes: no box waits for a click, the status line tells it, and the contact is written
# once the file is free.
wine "$hold" "$(windows_path "$csv")" "$(windows_path "$work")\\release" </dev/null \
  >"$work/hold.log" 2>&1 &
hold_pid=$!
for _ in $(seq 100); do
  grep -q held "$work/hold.log" && break
  sleep 0.1
done
grep -q held "$work/hold.log" || fail "the Tabulon log could not be held open: $(cat "$work/hold.log")"
contact 5 >>"$wsjtx_log"
for _ in $(seq 100); do
  status_line=$(wine "$box_text" "$following_caption" "$status_control" | tr -d '\r')
  [[ "$status_line" == "Cannot write Tabulon_local_log Q2BBB.csv: "*"; trying again" ]] && break
  sleep 0.2
done
shot 8-held-open
[[ "$status_line" == "Cannot write Tabulon_local_log Q2BBB.csv: "*"; trying again" ]] ||
  fail "held open, the status line says \"$status_line\""
wine "$box_text" "$application_title" >/dev/null 2>&1 && fail "a box came up while following"
touch "$work/release"
wait "$hold_pid" || true
hold_pid=""
same_as_plain "contact 5, once the Tabulon log was free"
status_line=$(wine "$box_text" "$following_caption" "$status_control" | tr -d '\r')
[[ "$status_line" == "Following wsjtx_log.adi: 20,005 contacts, the last Q9Z005 at 12:00; the logs were written at "*" with 1 contact held back" ]] ||
  fail "once the Tabulon log was free, the status line says \"$status_line\""
touch "$done_file"
wait "$watch_pid" || fail "following 20,000 contacts: $(cat "$work/watch.log")"
watch_pid=""
echo "following 20,000 contacts: $(cat "$work/watch.log")"
click 468 16
wait "$app_pid" || fail "the following program ended with status $?"
app_pid=""

echo "PASS: converted through the dialog as the Linux command line does, showed the error box," \
  "ended on Exit, converted a log given as argument and 20,000 contacts answering throughout," \
  "followed WSJT-X's own log answering throughout; screenshots in $shots"
