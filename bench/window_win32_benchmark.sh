#!/usr/bin/env bash
# Runs the Windows window's benchmark under Wine on a virtual display, after tools/build-windows.
# Usage: bench/window_win32_benchmark.sh [CONTACTS]   (100000 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
source tests/window_win32/wine_session.sh
trap stop_wine_session EXIT
start_wine_session "$PWD/$build/wine-prefix"
wine "$build/bin/window_win32_benchmark.exe" "$(windows_path "$build/bin/adif2tabulon-cli.exe")" \
  "${1:-100000}"
