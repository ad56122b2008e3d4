#!/usr/bin/env bash
# package-lint.sh BUILD_DIR: the .deb built from BUILD_DIR passes lintian with no error and no
# warning, and its manual page renders without a warning.
set -euo pipefail
build=$1
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -B "$out" >/dev/null)
deb=$(ls "$out"/korvena_*.deb)
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -E '^(E|W): ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings on $(basename "$deb")"
  exit 1
fi
page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/korvena.1.gz | gunzip)
warnings=$(MANWIDTH=80 man --warnings -l - <<<"$page" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || { echo "FAIL: the manual page renders with warnings:"; echo "$warnings"; exit 1; }
MANWIDTH=80 man -l - <<<"$page" 2>/dev/null | grep -q 'korvena - pick and convert colors' ||
  { echo "FAIL: the manual page does not render its NAME line"; exit 1; }
echo "package lint passed: $(basename "$deb")"
