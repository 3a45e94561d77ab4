#!/usr/bin/env bash
# Builds the .deb from a build folder, checks what it installs and depends on, and has lintian
# check it: any error or warning fails. The desktop entry must validate and offer following
# WSJT-X's log as an action. The programs must be built for the package's architecture (arm64
# for the cross build's). With PACKAGE_FOLDER the .deb is kept there.
# Usage: package_test.sh BUILD_FOLDER [PACKAGE_FOLDER]
set -euo pipefail
build=$1
keep=${2:-}

for tool in cpack dpkg-deb dpkg-shlibdeps readelf desktop-file-validate appstreamcli lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/adif2tabulon ./usr/bin/adif2tabulon-cli \
            ./usr/share/applications/adif2tabulon.desktop \
            ./usr/share/icons/hicolor/scalable/apps/adif2tabulon.svg \
            ./usr/share/man/man1/adif2tabulon.1.gz ./usr/share/man/man1/adif2tabulon-cli.1.gz \
            ./usr/share/doc/adif2tabulon/copyright ./usr/share/doc/adif2tabulon/changelog.gz \
            ./usr/share/metainfo/org.example.adif2tabulon.metainfo.xml; do
  grep -q " $path\$" <<<"$contents" || { echo "FAIL: $path is not in the package"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libc6 libstdc++6; do
  grep -q "$library" <<<"$depends" || { echo "FAIL: Depends lacks $library: $depends"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
architecture=$(dpkg-deb -f "$deb" Architecture)
case $architecture in
  amd64) machine="Advanced Micro Devices X86-64" ;;
  arm64) machine=AArch64 ;;
  *) echo "FAIL: the package is for $architecture, which this test does not know"; exit 1 ;;
esac
for program in adif2tabulon adif2tabulon-cli; do
  readelf -h "$work/root/usr/bin/$program" | grep -Eq "^ *Machine: *$machine\$" ||
    { echo "FAIL: usr/bin/$program is not an $machine program, as an $architecture package's must be"; exit 1; }
done
desktop-file-validate "$work/root/usr/share/applications/adif2tabulon.desktop"
# The desktop's menu offers following WSJT-X's log as an action of the entry.
sed -n '/^\[Desktop Action follow-wsjtx-log\]$/,/^\[/p' \
  "$work/root/usr/share/applications/adif2tabulon.desktop" | grep -qx 'Exec=adif2tabulon --follow' ||
  { echo "FAIL: the desktop entry has no action that follows WSJT-X's log"; exit 1; }
# What software centres show; offline, so the screenshot's address is not fetched.
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.adif2tabulon.metainfo.xml"
grep -q "^License: Expat$" "$work/root/usr/share/doc/adif2tabulon/copyright" ||
  { echo "FAIL: the copyright file does not give the MIT (Expat) license"; exit 1; }
[ "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
  "$build/CPackConfig.cmake")" ] || { echo "FAIL: the package's version is not the project's"; exit 1; }

lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
  { echo "FAIL: lintian:"; cat "$work/lintian.log"; exit 1; }
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$deb" "$keep/"
fi
echo "PASS: $(basename "$deb") installs both programs ($machine), their manual pages, the entry, the" \
  "icon and a valid AppStream description; Depends: $depends; lintian:"
cat "$work/lintian.log"
