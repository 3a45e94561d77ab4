#!/usr/bin/env bash
# Screenshots of the Windows window under Wine, on a virtual display with openbox, at 96, 120,
# 144, 168 and 192 dots per inch (100 % to 200 %), each after converting a small log, to look at
# whether every caption reads whole. Run after tools/build-windows; the Wine prefix's DPI is set
# back to 96 afterwards.
# Usage: tests/window_win32/dpi_screenshots.sh [FOLDER]   (build-windows/dpi-screenshots by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-windows
exe=$(realpath "$build/bin/adif2tabulon.exe")
shots=$(realpath -m "${1:-$build/dpi-screenshots}")
source tests/window_win32/wine_session.sh
command -v import >/dev/null || { echo "SKIP: import (imagemagick) is not installed"; exit 77; }
work=$(mktemp -d)
app_pid=""
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
  >/dev/null 2>&1; }
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && set_dpi 96
  stop_wine_session
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"
start_wine_session "$PWD/$build/wine-prefix" 1280x1024x24
write_generated_log "$work/log.adi" 40
for dpi in 96 120 144 168 192; do
  set_dpi "$dpi"
  mkdir "$work/$dpi"
  (cd "$work/$dpi" && exec wine "$exe" "$(windows_path "$work/log.adi")") >/dev/null 2>&1 &
  app_pid=$!
  form=$(wait_for_window "ADIF to Tabulon Log File Conversion")
  for _ in $(seq 100); do
    [ -e "$work/$dpi/Tabulon_local_log Q2BBB.csv" ] && break
    sleep 0.1
  done
  xdotool mousemove 1270 1010
  sleep 1
  import -window "$form" "$shots/window-$dpi-dpi.png"
  echo "$shots/window-$dpi-dpi.png"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
done
