#!/usr/bin/env bash
# Runs a Windows test program that opens windows: under Wine, on a virtual X display, in the
# Wine prefix PREFIX_FOLDER. Usage: run_under_wine_display.sh PREFIX_FOLDER PROGRAM.exe ARGS...
set -euo pipefail
prefix=$1
shift
source "$(dirname "$0")/wine_session.sh"
trap stop_wine_session EXIT
start_wine_session "$prefix"
wine "$@"
