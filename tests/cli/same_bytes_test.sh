#!/usr/bin/env bash
# Converts every fixture and every real log (ADI and ADX) with the Linux program and with the
# Windows program under Wine, and checks that both write the same files, byte for byte, and say
# the same on standard error. Usage: same_bytes_test.sh LINUX_CLI WINDOWS_CLI WINE_RUN FOLDER...
# Exits 77 (skipped) when the Linux program has not been built.
set -uo pipefail

linux_cli=$1
windows_cli=$2
wine_run=$3
shift 3
if [ ! -x "$linux_cli" ]; then
  echo "no Linux adif2tabulon-cli at $linux_cli; build it first (tools/test does)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
compared=0

for folder in "$@"; do
  for log in "$folder"/*.adi "$folder"/*.adx; do
    [ -e "$log" ] || continue
    rm -rf "$work/linux" "$work/windows"
    mkdir "$work/linux" "$work/windows"
    # Both name the log the same way, from its own folder, so their messages can be compared.
    (cd "$folder" && "$linux_cli" --wsjtx --output-dir "$work/linux" "$(basename "$log")" \
      >/dev/null 2>"$work/linux.err")
    linux_exit=$?
    (cd "$folder" && "$wine_run" "$windows_cli" --wsjtx --output-dir "Z:$work/windows" \
      "$(basename "$log")" >/dev/null 2>"$work/windows.err")
    windows_exit=$?
    compared=$((compared + 1))
    if [ "$linux_exit" != "$windows_exit" ] ||
      ! cmp -s "$work/linux.err" "$work/windows.err" ||
      ! diff -r "$work/linux" "$work/windows" >"$work/diff"; then
      failures=$((failures + 1))
      echo "DIFFERENT: $log (exit $linux_exit on Linux, $windows_exit on Windows)"
      diff "$work/linux.err" "$work/windows.err"
      head -20 "$work/diff"
    fi
  done
done

echo "$compared logs converted on both platforms, $failures different"
[ "$compared" -gt 0 ] && [ "$failures" -eq 0 ]
