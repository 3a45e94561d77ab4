# How the tests run Windows programs under Wine, in one place: sourced by the build's wine-run
# (made from cmake/wine-run.in) and by tests/window_win32/wine_session.sh, so the programs
# without a window and those with one run in the same locale and the same prefix.
#
#   use_wine_prefix PREFIX_FOLDER   sets Wine's environment for PREFIX_FOLDER and makes the
#                                   prefix there if it is not made yet
#   reset_wine_prefix               deletes that prefix and makes it afresh
#
# Plain sh, for wine-run; the caller runs with `set -e`.

# Whatever locale the caller has, Wine runs in C.UTF-8, which every Debian has without extra
# packages, with English messages. Without a UTF-8 locale Wine cannot turn non-ASCII Windows
# file names into Linux ones; in another language it translates its own messages and dialog
# captions, which the tests compare with English texts. The Windows programs themselves set no
# locale: on a German Windows their system messages are Windows' own, in German.
wine_locale() {
  export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en
}

use_wine_prefix() {
  wine_locale
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  # No Mono or Gecko: these programs need neither, and Wine would offer to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  make_wine_prefix
}

# Made once per prefix folder, under a lock, since two tests may start at once on a fresh one;
# without a display, so a prefix is the same whichever test makes it.
make_wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "Making the Wine prefix $WINEPREFIX" >&2
      # The Wine server outlives wineboot; it must not hold the lock or the caller's output open.
      env -u DISPLAY -u WAYLAND_DISPLAY wineboot --init </dev/null >/dev/null 2>&1 9>&-
      wineserver --wait 9>&-
      [ -f "$WINEPREFIX/system.reg" ] || {
        echo "wineboot did not make the Wine prefix $WINEPREFIX" >&2
        exit 1
      }
      # Wine's own fonts, or captions are cut short.
      mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
      cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
  ) 9>"$WINEPREFIX.lock"
}

reset_wine_prefix() {
  wineserver --kill 2>/dev/null || true
  wineserver --wait 2>/dev/null || true
  echo "Deleting the Wine prefix $WINEPREFIX to start from a clean one" >&2
  rm -rf "$WINEPREFIX"
  make_wine_prefix
}
