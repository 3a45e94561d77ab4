#!/usr/bin/env bash
# The Windows program under Wine, writing its logs where it cannot: a folder made read-only, a
# full disk (a small drive of its own, a tmpfs of 256 KB reached as Z:), and then that drive made
# read-only. Each time the program must fail with its own message, leave both earlier logs exactly
# as they were and no temporary file. Usage: unwritable_places_test.sh WINDOWS_CLI WINE_RUN
# A case that cannot be set up here is skipped: the read-only folder needs a file system with the
# immutable attribute and the right to set it (root is not stopped by file modes), the drive the
# right to mount one. Exits 77 (skipped) when no case could be tried.
set -uo pipefail

windows_cli=$1
wine_run=$2

work=$(mktemp -d)
drive="$work/drive"
folder="$work/folder"
mkdir "$drive" "$folder"
cleanup() {
  chattr -i "$folder" 2>/dev/null
  mountpoint -q "$drive" && umount "$drive"
  rm -rf "$work"
}
trap cleanup EXIT

# About 1.4 MB of CSV log: far more than the drive holds.
{
  echo "<EOH>"
  for ((i = 0; i < 30000; i++)); do
    printf "<CALL:6>Q%05d <QSO_DATE:8>20240102 <TIME_ON:6>123456 <STATION_CALLSIGN:5>Q2BBB\n" "$i"
  done
} >"$work/log.adi"

# Both earlier logs in `place`, and what they hold, for comparing afterwards.
place_earlier_logs() {
  local place=$1
  printf '2020-01-01,,,,Q0OLD,,,,,,,,Q2BBB,,,,\r\n' >"$place/Tabulon_local_log Q2BBB.csv"
  printf '2020-01-01,,,,Q0OLD,,,,,,,,\r\n' >"$place/Q2BBB WSJTX.LOG"
  (cd "$place" && sha256sum ./*) >"$work/before"
}

failures=0
tried=0
# Converts into `place` and checks that it failed with `message` and changed nothing there.
expect_refused() {
  local case=$1 place=$2 message=$3
  tried=$((tried + 1))
  (cd "$work" && "$wine_run" "$windows_cli" --wsjtx --output-dir "Z:$place" log.adi \
    >/dev/null 2>"$work/err")
  local status=$?
  tr -d '\r' <"$work/err" >"$work/err.lf"
  if [ "$status" -ne 1 ] || ! grep -qxF -e "$message" "$work/err.lf" ||
    ! (cd "$place" && sha256sum ./*) | cmp -s - "$work/before"; then
    failures=$((failures + 1))
    echo "FAILED: $case (exit $status)"
    cat "$work/err.lf"
    ls -la "$place"
  else
    echo "ok: $case"
  fi
}

# The folder as given, then the separator the program puts before the log's name. Wine reports a
# folder that takes no new file, and a file system mounted read-only, as access denied, in its own
# words.
place_earlier_logs "$folder"
if chattr +i "$folder" 2>"$work/chattr.err"; then
  expect_refused "read-only folder" "$folder" \
    "adif2tabulon-cli: Cannot create file \"Z:$folder\\Tabulon_local_log Q2BBB.csv\". Access denied."
else
  echo "SKIP: read-only folder: cannot make a folder read-only here: $(cat "$work/chattr.err")"
fi

if mount -t tmpfs -o size=256k,mode=0777 adif2tabulon-small-drive "$drive" 2>"$work/mount.err"; then
  place_earlier_logs "$drive"
  expect_refused "disk full" "$drive" \
    "adif2tabulon-cli: Z:$drive\\Tabulon_local_log Q2BBB.csv: Disk full."
  mount -o remount,ro "$drive"
  expect_refused "read-only drive" "$drive" \
    "adif2tabulon-cli: Cannot create file \"Z:$drive\\Tabulon_local_log Q2BBB.csv\". Access denied."
else
  echo "SKIP: full and read-only drive: cannot mount a small drive here: $(cat "$work/mount.err")"
fi

[ "$tried" -gt 0 ] || exit 77
[ "$failures" -eq 0 ]
