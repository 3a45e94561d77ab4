#!/usr/bin/env bash
# Builds the .deb from a build folder and checks what it installs and depends on.
# Usage: package_test.sh BUILD_FOLDER
set -euo pipefail
build=$1

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate; do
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
            ./usr/share/icons/hicolor/scalable/apps/adif2tabulon.svg; do
  grep -q " $path\$" <<<"$contents" || { echo "FAIL: $path is not in the package"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libc6 libstdc++6; do
  grep -q "$library" <<<"$depends" || { echo "FAIL: Depends lacks $library: $depends"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/adif2tabulon.desktop"
echo "PASS: $(basename "$deb") installs both programs, the entry and the icon; Depends: $depends"
