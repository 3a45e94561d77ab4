#!/usr/bin/env bash
# Starts the real adif2tabulon on a virtual X display, finds its window by its caption, checks
# that it opened at its design position with the design's proportions, no smaller than designed
# and wholly on the screen, presses "Exit" and expects the program to end cleanly without
# writing anything. Then a log given as argument, and last `--follow` without a file: WSJT-X's
# own log under HOME, appended to while the window follows it; after each append its logs must
# equal CLI's plain conversion of the log so far.
# Usage: real_window_test.sh PROGRAM CLI [SCREENSHOT.png]
set -euo pipefail
# The caption holds a dash outside ASCII, which xdotool matches only in a UTF-8 locale.
export LC_ALL=C.UTF-8
program=$1
cli=$2
screenshot=${3:-}

for tool in Xvfb xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells it on the given descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$display_fd" display_number
export DISPLAY=":$display_number"

(cd "$work" && exec "$program") >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ADIF to Tabulon Log File Conversion$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: no window with the caption appeared"; exit 1; }

geometry=$(xwininfo -id "$window")
field() { awk -v name="$1" '$0 ~ "^  " name ":" {print $NF}' <<<"$geometry"; }
width=$(field Width)
height=$(field Height)
left=$(field "Absolute upper-left X")
top=$(field "Absolute upper-left Y")
# The client area is 510 x 335 at the design size and grows by one factor with the font.
if [ "$width" -lt 510 ] || [ $((width * 335 - height * 510)) -gt $((510 + 335)) ] ||
   [ $((height * 510 - width * 335)) -gt $((510 + 335)) ]; then
  echo "FAIL: window is ${width}x${height}, not 510x335 or larger in its proportions"
  exit 1
fi
# No window manager runs here, so the window stands exactly where it was placed; this one fits
# on 1024 x 768 at the design position.
[ "$left,$top" = "192,124" ] || { echo "FAIL: window is at $left,$top, not 192,124"; exit 1; }
if [ -n "$screenshot" ] && command -v import >/dev/null; then
  sleep 0.5
  import -window "$window" "$screenshot"
fi

# "Exit" sits at 448,8 and is 41 x 17 pixels at the design size: its middle is at 468,16.
xdotool mousemove --window "$window" $((468 * width / 510)) $((16 * height / 335)) click 1
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL: the program did not end on Exit"
  exit 1
fi
wait "$app_pid" && status=0 || status=$?
app_pid=""
[ "$status" = 0 ] || { echo "FAIL: the program ended with status $status"; cat "$work/app.log"; exit 1; }
[ -z "$(ls -A "$work" | grep -v '\.log$')" ] || { echo "FAIL: files were written"; ls "$work"; exit 1; }

# A log given as the program's argument, as a file manager's "Open with" gives it, is converted
# once the window is up, into the folder the program started in.
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
given="$work/given"
mkdir "$given"
cp "$fixtures/lowercase-tags.adi" "$given/"
(cd "$given" && exec "$program" lowercase-tags.adi) >"$work/app-given.log" 2>&1 &
app_pid=$!
# No window manager gives the new window the focus here, as a window started minimized or
# behind others goes without it: it converts once shown all the same.
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ADIF to Tabulon Log File Conversion$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: no window appeared for a log given as argument"; exit 1; }
csv="$given/Tabulon_local_log Q2BBB.csv"
for _ in $(seq 100); do
  [ -e "$csv" ] && break
  sleep 0.1
done
[ -e "$csv" ] || { echo "FAIL: a log given as argument was not converted"; cat "$work/app-given.log"; exit 1; }
cmp "$csv" "$fixtures/lowercase-tags.expected.csv" ||
  { echo "FAIL: the log given as argument was converted differently"; exit 1; }
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# Started with --follow and no file, and never given the focus, the window follows WSJT-X's own
# log where WSJT-X keeps it, names it in its caption, and takes each contact appended to it, with
# the option counting at each write.
home="$work/home"
wsjtx_log="$home/.local/share/WSJT-X/wsjtx_log.adi"
mkdir -p "$(dirname "$wsjtx_log")" "$work/following" "$work/plain"
contact() {
  printf '<call:6>Q1A%03d <qso_date:8>20240102 <time_on:6>12%04d <mode:3>FT8 ' "$1" "$1"
  printf '<station_callsign:5>Q2BBB <eor>\r\n'
}
{ printf 'WSJT-X ADIF Export<eoh>\r\n'; contact 1; contact 2; } >"$wsjtx_log"
(cd "$work/following" && HOME="$home" && unset XDG_DATA_HOME && export HOME &&
  exec "$program" --follow) >"$work/app-following.log" 2>&1 &
app_pid=$!
caption='ADIF to Tabulon Log File Conversion — following wsjtx_log.adi'
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1 || true)
[ -n "$window" ] || { echo "FAIL: no window with the caption \"$caption\" appeared"; exit 1; }
csv="$work/following/Tabulon_local_log Q2BBB.csv"
# Waits until the followed logs equal the command line's of the log as it stands.
same_as_plain() {
  rm -f "$work/plain/"*
  "$cli" --output-dir "$work/plain" "$wsjtx_log" >/dev/null 2>&1
  for _ in $(seq 100); do
    cmp -s "$csv" "$work/plain/Tabulon_local_log Q2BBB.csv" && return 0
    sleep 0.1
  done
  echo "FAIL: following $1, the CSV log differs from a plain conversion"
  diff "$csv" "$work/plain/Tabulon_local_log Q2BBB.csv" | head -n 5
  cat "$work/app-following.log"
  exit 1
}
same_as_plain "the log as it stood"
for number in 3 4 5; do
  contact "$number" >>"$wsjtx_log"
  same_as_plain "contact $number"
done
# A contact written in two pieces is taken once whole.
piece=$(contact 6)
printf '%s' "${piece:0:30}" >>"$wsjtx_log"
sleep 1.5
printf '%s\r\n' "${piece:30}" >>"$wsjtx_log"
same_as_plain "a contact written in two pieces"
kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the following window ended"; exit 1; }
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

echo "PASS: window shown at $left,$top as ${width}x${height} and closed by Exit;" \
  "a log given as argument converted; WSJT-X's own log followed with its name in the caption"
