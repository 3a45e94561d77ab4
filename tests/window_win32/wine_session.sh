# Sourced by the tests that run Windows programs under Wine on a virtual X display.
#
#   start_wine_session PREFIX_FOLDER [SCREEN]
#
# starts Xvfb (which picks a free display) with the openbox window manager, and a Wine server
# for the prefix in PREFIX_FOLDER (made once, as cmake/wine-prefix.sh says, with its locale)
# that stays up for the whole session, so that each program starts in well under a second. Sets
# DISPLAY, WINEPREFIX, WINEDEBUG and the locale; stop_wine_session ends all of it. Needs
# `set -e`-safe callers: every failure exits with a message on standard error. A caller that
# sets wine_session_shots to a folder gets a screenshot of each failure there.

source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/wine-prefix.sh"

wine_session_pids=()
wine_session_shots=${wine_session_shots:-}

wine_session_requirements() {
  local tool
  for tool in wine wineserver Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

start_wine_session() {
  local prefix=$1 screen=${2:-1024x768x24} display_fd display_number
  wine_session_requirements
  wine_locale
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  wine_session_pids+=($!)
  read -r -t 20 -u "$display_fd" display_number ||
    { echo "FAIL: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display_number"
  openbox >/dev/null 2>&1 &
  wine_session_pids+=($!)

  use_wine_prefix "$prefix"
  # The prefix is shared with the tests that need no display; a server left from them would
  # give this session's windows no display to be shown on.
  wineserver -k 2>/dev/null || true
  wineserver -w
  wineserver -p
}

stop_wine_session() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  local pid
  for pid in "${wine_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wine_session_pids=()
}

# The Windows path of a file here.
windows_path() { winepath -w "$1" 2>/dev/null; }

# The captions of the windows on the screen, quoted, one after another.
shown_windows() {
  local id names=""
  for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    names+=" \"$(xdotool getwindowname "$id" 2>/dev/null)\""
  done
  echo "${names:- none}"
}

# Says why the session fails on standard error, with the windows shown and a screenshot, and
# exits. From a command substitution too: the message never goes into the captured text.
wine_session_fail() {
  echo "FAIL: $*" >&2
  echo "Windows shown:$(shown_windows)" >&2
  if [ -n "$wine_session_shots" ] && mkdir -p "$wine_session_shots" &&
    import -window root "$wine_session_shots/failure.png" 2>/dev/null; then
    echo "Screenshot: $wine_session_shots/failure.png" >&2
  fi
  exit 1
}

# The ids of the shown windows whose caption is exactly $1, none when there is none. xdotool
# stops with an X error (BadWindow) when a window is destroyed while it looks through them, which
# says nothing of the window looked for: it then looks again.
shown_windows_named() {
  local errors ids _
  errors=$(mktemp)
  for _ in $(seq 20); do
    ids=$(xdotool search --onlyvisible --name "^$1\$" 2>"$errors") || true
    if ! grep -q "X Error" "$errors"; then
      rm -f "$errors"
      [ -z "$ids" ] || echo "$ids"
      return 0
    fi
    sleep 0.05
  done
  rm -f "$errors"
  wine_session_fail "xdotool could not look through the windows for \"$1\""
}

# Waits until a window whose caption is exactly $1 is shown and prints its id.
wait_for_window() {
  local id="" seconds=${2:-30} start=$SECONDS
  while [ -z "$id" ] && [ $((SECONDS - start)) -lt "$seconds" ]; do
    id=$(shown_windows_named "$1" | head -n 1)
    [ -n "$id" ] || sleep 0.1
  done
  [ -n "$id" ] || wine_session_fail "no window \"$1\" appeared within $seconds seconds"
  echo "$id"
}

# Waits until no window with caption $1 is shown.
wait_for_window_gone() {
  local _
  for _ in $(seq 100); do
    [ -z "$(shown_windows_named "$1")" ] && return 0
    sleep 0.1
  done
  wine_session_fail "the window \"$1\" stayed for 10 seconds"
}

# Writes a log of $2 one-line FT8 contacts of about 300 bytes each, as a digital-mode logger
# writes them, to the file $1; every contact has a date and its own call and time, and the
# station callsign is Q2BBB.
write_generated_log() {
  awk -v contacts="$2" 'BEGIN {
    printf "Generated log\n<ADIF_VER:5>3.1.4 <PROGRAMID:9>generated <EOH>\n"
    for (i = 0; i < contacts; i++) {
      call = sprintf("Q%dA%d", i % 10, i % 9973)
      second = (36000 + i) % 86400
      time = sprintf("%02d%02d%02d", int(second / 3600), int(second / 60) % 60, second % 60)
      report = sprintf("%s%d", i % 2 ? "+" : "-", 10 + i % 20)
      comment = "FT8  Sent: " report "  Rcvd: -11"
      printf "<CALL:%d>%s <GRIDSQUARE:4>FN%d <MODE:3>FT8 <RST_SENT:%d>%s <RST_RCVD:3>-11 ",
        length(call), call, 10 + i % 89, length(report), report
      printf "<QSO_DATE:8>20230407 <TIME_ON:6>%s <QSO_DATE_OFF:8>20230407 <TIME_OFF:6>%s ", time, time
      printf "<BAND:3>10m <FREQ:9>28.076249 <STATION_CALLSIGN:5>Q2BBB <MY_GRIDSQUARE:6>CN85QN "
      printf "<TX_PWR:2>50 <COMMENT:%d>%s <MY_RIG:15>Transceiver 100 <MY_ANTENNA:8>Vertical <EOR>\n",
        length(comment), comment
    }
  }' >"$1"
}
