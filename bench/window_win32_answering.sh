#!/usr/bin/env bash
# How the Windows window answers while it converts a large log, under Wine on a virtual display,
# after tools/build-windows: the window is given a generated log as a log dropped on its icon is
# given, and window_watch sends it WM_NULL every few milliseconds, as the system's hung-window
# check does, until the CSV log is written (the records are shown just before). Prints, per log
# size, the longest wait for an answer and when it ended, how many answers came after more than
# a tenth of a second, and the seconds from the window's first answer until the log is written.
# Usage: bench/window_win32_answering.sh [CONTACTS...]   (20000 and 100000 by default)
# ADIF2TABULON_EXE=path/to/adif2tabulon.exe measures another build of the window, such as an
# earlier one, with this build's watcher.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
exe=$(realpath "${ADIF2TABULON_EXE:-$build/bin/adif2tabulon.exe}")
source tests/window_win32/wine_session.sh
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  stop_wine_session
  rm -rf "$work"
}
trap cleanup EXIT
start_wine_session "$PWD/$build/wine-prefix"
[ $# -gt 0 ] || set -- 20000 100000
for contacts in "$@"; do
  write_generated_log "$work/log-$contacts.adi" "$contacts"
  mkdir "$work/run-$contacts"
  (cd "$work/run-$contacts" && exec wine "$exe" "$(windows_path "$work/log-$contacts.adi")") \
    >"$work/app.log" 2>&1 &
  app_pid=$!
  printf '%7d contacts: ' "$contacts"
  wine "$build/bin/window_watch.exe" "ADIF to Tabulon Log File Conversion" \
    "$(windows_path "$work/run-$contacts")\\Tabulon_local_log Q2BBB.csv" 600000 </dev/null ||
    { cat "$work/app.log" >&2; exit 1; }
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
done
