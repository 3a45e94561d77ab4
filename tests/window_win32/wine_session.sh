# Sourced by the tests that run Windows programs under Wine on a virtual X display.
#
#   start_wine_session PREFIX_FOLDER [SCREEN]
#
# starts Xvfb (which picks a free display) with the openbox window manager, and a Wine prefix
# in PREFIX_FOLDER (made once, with Wine's own fonts copied in, or captions clip) whose server
# stays up for the whole session, so that each program starts in well under a second. Sets
# DISPLAY, WINEPREFIX and WINEDEBUG; stop_wine_session ends all of it. Needs `set -e`-safe
# callers: every failure exits with a message.

wine_session_pids=()

wine_session_requirements() {
  local tool
  for tool in wine wineserver Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

start_wine_session() {
  local prefix=$1 screen=${2:-1024x768x24} display_fd display_number
  wine_session_requirements
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  wine_session_pids+=($!)
  read -r -t 20 -u "$display_fd" display_number ||
    { echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=":$display_number"
  openbox >/dev/null 2>&1 &
  wine_session_pids+=($!)

  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -p
}

stop_wine_session() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  local pid
  for pid in "${wine_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wine_session_pids=()
}

# The Windows path of a file here.
windows_path() { winepath -w "$1" 2>/dev/null; }

# Waits until a window whose caption is exactly $1 is shown and prints its id.
wait_for_window() {
  local id
  id=$(timeout "${2:-30}" xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) || true
  [ -n "$id" ] || { echo "FAIL: no window \"$1\" appeared"; exit 1; }
  echo "$id"
}

# Waits until no window with caption $1 is shown.
wait_for_window_gone() {
  local _
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "FAIL: the window \"$1\" stayed"
  exit 1
}
