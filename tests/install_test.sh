#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program on the example.
set -eu
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
[[ -x "$prefix/bin/kestravo" ]] || { echo "FAIL: bin/kestravo not installed"; exit 1; }
[[ -f "$prefix/share/man/man1/kestravo.1" ]] || { echo "FAIL: man page not installed"; exit 1; }
cp "$source/examples/demo.inp" "$prefix/demo.inp"
(cd "$prefix" && bin/kestravo demo.inp demo > /dev/null)
cmp "$prefix/demo.OUT" "$source/tests/fixtures/example_demo/expected/files/demo.OUT" ||
  { echo "FAIL: the installed program translates the example differently"; exit 1; }
version=$("$prefix/bin/kestravo" --version | tr -d '\r')
grep -q "kestravo ${version#KESTRAVO }" "$prefix/share/man/man1/kestravo.1" ||
  { echo "FAIL: man page and program disagree on the version"; exit 1; }
echo "install: 1 passed, 0 failed"
