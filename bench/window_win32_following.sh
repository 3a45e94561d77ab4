#!/usr/bin/env bash
# How the Windows window answers while it follows a large log, under Wine on a virtual display,
# after tools/build-windows: the window is started with --follow on a generated log, and
# window_watch sends it WM_NULL every few milliseconds, as the system's hung-window check does.
# Two phases, each watched on its own: the start, until the log as it stood is converted,
# written and shown; then APPENDS contacts appended one a second, each waited for in the CSV log
# before the next. Prints, per phase, the longest wait for an answer and when it ended, and how
# many answers came after more than a tenth of a second.
# Usage: bench/window_win32_following.sh [CONTACTS [APPENDS]]   (20000 and 10 by default)
# ADIF2TABULON_EXE=path/to/adif2tabulon.exe measures another build of the window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
exe=$(realpath "${ADIF2TABULON_EXE:-$build/bin/adif2tabulon.exe}")
contacts=${1:-20000}
appends=${2:-10}
source tests/window_win32/wine_session.sh
work=$(mktemp -d)
app_pid=""
watch_pid=""
cleanup() {
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  stop_wine_session
  rm -rf "$work"
}
trap cleanup EXIT
start_wine_session "$PWD/$build/wine-prefix"
caption="ADIF to Tabulon Log File Conversion — following log.adi"
csv="$work/run/Tabulon_local_log Q2BBB.csv"
lines() { [ -e "$csv" ] && tr -cd '\n' <"$csv" | wc -c || echo 0; }
wait_for_lines() {
  local _
  for _ in $(seq 1200); do
    [ "$(lines)" -ge "$1" ] && return 0
    sleep 0.1
  done
  echo "the CSV log did not reach $1 lines" >&2
  exit 1
}
watch() {
  wine "$build/bin/window_watch.exe" "$caption" "$(windows_path "$work")\\$1" 600000 \
    </dev/null >"$work/$1.log" 2>&1 &
  watch_pid=$!
}
report() {
  wait "$watch_pid" || { cat "$work/$1.log" "$work/app.log" >&2; exit 1; }
  watch_pid=""
  printf '%s: %s\n' "$2" "$(cat "$work/$1.log")"
}

write_generated_log "$work/log.adi" "$contacts"
mkdir "$work/run"
(cd "$work/run" && exec wine "$exe" --follow "$(windows_path "$work/log.adi")") \
  >"$work/app.log" 2>&1 &
app_pid=$!
watch start
wait_for_lines "$contacts"
# The records are shown after the log is written; the box takes some seconds over 20,000.
sleep $((contacts / 2000 + 3))
touch "$work/start"
report start "$contacts contacts, converted and shown"

watch appended
for number in $(seq "$appends"); do
  printf '<CALL:6>Q9Z%03d <QSO_DATE:8>20230408 <TIME_ON:6>12%04d <MODE:3>FT8 ' "$number" "$number" \
    >>"$work/log.adi"
  printf '<STATION_CALLSIGN:5>Q2BBB <EOR>\n' >>"$work/log.adi"
  wait_for_lines $((contacts + number))
  sleep 1
done
touch "$work/appended"
report appended "$appends contacts appended one a second, each taken"
