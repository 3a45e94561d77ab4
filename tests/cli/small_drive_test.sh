#!/usr/bin/env bash
# The Windows program under Wine, writing its logs to a small drive of its own (a tmpfs of
# 256 KB, reached as Z:): a full disk, and then the same drive made read-only. Each time the
# program must fail with its own message, leave both earlier logs exactly as they were and no
# temporary file. Usage: small_drive_test.sh WINDOWS_CLI WINE_RUN
# Exits 77 (skipped) where no file system can be mounted (not root, or a container without the
# right to mount).
set -uo pipefail

windows_cli=$1
wine_run=$2

work=$(mktemp -d)
drive="$work/drive"
mkdir "$drive"
cleanup() {
  mountpoint -q "$drive" && umount "$drive"
  rm -rf "$work"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=256k,mode=0777 adif2tabulon-small-drive "$drive" 2>"$work/mount.err"; then
  echo "cannot mount a small drive here: $(cat "$work/mount.err")"
  exit 77
fi

# About 1.4 MB of CSV log: far more than the drive holds.
{
  echo "<EOH>"
  for ((i = 0; i < 30000; i++)); do
    printf "<CALL:6>Q%05d <QSO_DATE:8>20240102 <TIME_ON:6>123456 <STATION_CALLSIGN:5>Q2BBB\n" "$i"
  done
} >"$work/log.adi"
printf '2020-01-01,,,,Q0OLD,,,,,,,,Q2BBB,,,,\r\n' >"$drive/Tabulon_local_log Q2BBB.csv"
printf '2020-01-01,,,,Q0OLD,,,,,,,,\r\n' >"$drive/Q2BBB WSJTX.LOG"
(cd "$drive" && sha256sum ./*) >"$work/before"

failures=0
# Converts onto the drive and checks that it failed with `message` and changed nothing there.
expect_refused() {
  local case=$1 message=$2
  (cd "$work" && "$wine_run" "$windows_cli" --wsjtx --output-dir "Z:$drive" log.adi \
    >/dev/null 2>"$work/err")
  local status=$?
  tr -d '\r' <"$work/err" >"$work/err.lf"
  if [ "$status" -ne 1 ] || ! grep -qxF -e "$message" "$work/err.lf" ||
    ! (cd "$drive" && sha256sum ./*) | cmp -s - "$work/before"; then
    failures=$((failures + 1))
    echo "FAILED: $case (exit $status)"
    cat "$work/err.lf"
    ls -la "$drive"
  else
    echo "ok: $case"
  fi
}

# The folder as given, then the separator the program puts before the log's name.
windows_drive="Z:$drive"
expect_refused "disk full" \
  "adif2tabulon-cli: $windows_drive\\Tabulon_local_log Q2BBB.csv: Disk full."

# Wine reports a file system mounted read-only as access denied, in its own words.
mount -o remount,ro "$drive"
expect_refused "read-only drive" \
  "adif2tabulon-cli: Cannot create file \"$windows_drive\\Tabulon_local_log Q2BBB.csv\". Access denied."

[ "$failures" -eq 0 ]
