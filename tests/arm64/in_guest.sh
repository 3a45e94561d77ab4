#!/usr/bin/env bash
# Runs inside the emulated arm64 Debian 12 (tools/arm64-guest) as the payload's run.sh, on what
# tools/test-arm64 put beside it: installs the arm64 Debian package, runs each test program named
# in `programs` (Qt's offscreen platform for the window), and has the installed command line
# convert every log in the folders named in `log-folders`, plain and with --wsjtx, comparing
# every byte it writes and says with what the amd64 command line did (amd64-logs). Prints what
# it ran, each result and a verdict; exits 1 when anything failed.
set -uo pipefail
cd "$(dirname "$0")"
payload=$PWD
failed=()
# The console is a terminal, but the output is read as a log (tools/test lists its skips).
export GTEST_COLOR=no

echo "arm64 guest: $(uname -m), $(nproc) cores, Debian $(cat /etc/debian_version)," \
  "$(ldd --version | head -n 1)"

# The test programs look for the fixtures, the real logs and the command line where the build
# put them on the machine that built them.
while IFS=$'\t' read -r name place; do
  mkdir -p "$(dirname "$place")"
  ln -sfn "$payload/$name" "$place"
done <places

deb=$(ls adif2tabulon_*_arm64.deb)
if dpkg -i "$deb" >/tmp/dpkg.log 2>&1; then
  echo "installed $deb: $(dpkg-query -W -f='${Package} ${Version} ${Architecture}' adif2tabulon)"
  /usr/bin/adif2tabulon-cli --version || failed+=("adif2tabulon-cli --version")
  QT_QPA_PLATFORM=offscreen /usr/bin/adif2tabulon --version || failed+=("adif2tabulon --version")
else
  echo "FAIL: $deb does not install:"
  cat /tmp/dpkg.log
  failed+=("installing $deb")
fi

while read -r program; do
  echo "=== $program"
  start=$SECONDS
  if QT_QPA_PLATFORM=offscreen "tests/$program"; then
    echo "=== $program: passed in $((SECONDS - start)) s"
  else
    echo "=== $program: FAILED (exit status $?) in $((SECONDS - start)) s"
    failed+=("$program")
  fi
done <programs

echo "=== Testing: same_bytes_as_amd64"
mapfile -t folders <log-folders
start=$SECONDS
if [ ! -x /usr/bin/adif2tabulon-cli ]; then
  echo "=== same_bytes_as_amd64: FAILED: the package's command line is not installed"
  failed+=(same_bytes_as_amd64)
else
  bash convert_every_log.sh /usr/bin/adif2tabulon-cli /tmp/arm64-logs "${folders[@]}"
  conversions=$(find amd64-logs -name exit | wc -l)
  if diff -r amd64-logs /tmp/arm64-logs >/tmp/same-bytes.diff; then
    echo "=== same_bytes_as_amd64: passed in $((SECONDS - start)) s: $conversions conversions" \
      "of $(printf '%s ' "${folders[@]}")wrote and said the same bytes on arm64 as on amd64"
  else
    echo "=== same_bytes_as_amd64: FAILED: arm64 wrote or said otherwise than amd64:"
    head -n 60 /tmp/same-bytes.diff
    failed+=(same_bytes_as_amd64)
  fi
fi

if [ ${#failed[@]} -eq 0 ]; then
  echo "arm64 guest: passed"
else
  echo "arm64 guest: FAILED: $(printf '%s; ' "${failed[@]}")"
  exit 1
fi
