#!/usr/bin/env bash
# Makes the Debian package and checks what a distribution asks of it: the documents in their
# places, the manual page compressed, the program stripped, and no error or warning from
# lintian (when it is installed; .ci/run installs it).
set -eu
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v dpkg-deb > /dev/null || { echo "package: dpkg-deb not available, skipped"; exit 0; }
(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/kestravo_*_amd64.deb 2> /dev/null | head -n 1)
[[ -n "$deb" ]] || fail "no .deb made"
dpkg-deb -c "$deb" > "$work/contents"
for path in ./usr/bin/kestravo ./usr/share/man/man1/kestravo.1.gz ./usr/share/doc/kestravo/copyright \
  ./usr/share/doc/kestravo/changelog.gz ./usr/share/doc/kestravo/README.md \
  ./usr/share/doc/kestravo/doc/translation.md; do
  grep -q " $path$" "$work/contents" || fail "$path missing from the package"
done
dpkg-deb -x "$deb" "$work/root"
if command -v readelf > /dev/null; then
  readelf -S "$work/root/usr/bin/kestravo" | grep -q '\.symtab' && fail "the program is not stripped"
fi
dpkg-deb -f "$deb" Description | sed -n 2p | grep -q . || fail "the extended description is empty"
if command -v lintian > /dev/null; then
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges" || true
  lintian --fail-on error,warning "$deb" > /dev/null 2>&1 || fail "lintian reports errors or warnings"
else
  echo "lintian not available: the package was checked without it"
fi
echo "package: 1 passed, 0 failed"
