#!/usr/bin/env bash
# install-test.sh BUILD_DIR: installs into a scratch directory and checks that every file lands in
# its standard place and that the desktop entry and metainfo pass their validators.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for f in bin/korvena share/applications/org.korvena.Korvena.desktop \
         share/metainfo/org.korvena.Korvena.metainfo.xml \
         share/icons/hicolor/scalable/apps/korvena.svg \
         share/icons/hicolor/48x48/apps/korvena.png share/icons/hicolor/256x256/apps/korvena.png \
         share/man/man1/korvena.1.gz share/doc/korvena/copyright share/doc/korvena/changelog.gz; do
  [ -e "$root/usr/$f" ] || { echo "FAIL: /usr/$f was not installed"; exit 1; }
done
[ -x "$root/usr/bin/korvena" ] || { echo "FAIL: korvena is not executable"; exit 1; }
desktop-file-validate "$root/usr/share/applications/org.korvena.Korvena.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.korvena.Korvena.metainfo.xml"
echo "install test passed"
