#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program on the example.
set -eu
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
[[ -x "$prefix/bin/kestravo" ]] || { echo "FAIL: bin/kestravo not installed"; exit 1; }
[[ -f "$prefix/share/man/man1/kestravo.1.gz" ]] || { echo "FAIL: man page not installed"; exit 1; }
for doc in copyright changelog.gz README.md doc/translation.md; do
  [[ -f "$prefix/share/doc/kestravo/$doc" ]] || { echo "FAIL: share/doc/kestravo/$doc not installed"; exit 1; }
done
# Every link of the installed README and documents lands on an installed file.
bash "$source/tests/doc_links_test.sh" "$prefix/share/doc/kestravo" > "$prefix/links.log" ||
  { cat "$prefix/links.log"; echo "FAIL: links of the installed documents"; exit 1; }
cp "$source/examples/demo.inp" "$prefix/demo.inp"
(cd "$prefix" && bin/kestravo demo.inp demo > /dev/null)
cmp "$prefix/demo.OUT" "$source/tests/fixtures/example_demo/expected/files/demo.OUT" ||
  { echo "FAIL: the installed program translates the example differently"; exit 1; }
# One version everywhere: the program, the manual page and the change log read it from CMake.
version=$("$prefix/bin/kestravo" --version | tr -d '\r')
version=${version#KESTRAVO }
gzip -dc "$prefix/share/man/man1/kestravo.1.gz" | grep -q "kestravo $version" ||
  { echo "FAIL: man page and program disagree on the version"; exit 1; }
gzip -dc "$prefix/share/doc/kestravo/changelog.gz" | head -n 1 | grep -q "^kestravo ($version)" ||
  { echo "FAIL: change log and program disagree on the version"; exit 1; }
grep -q "^## \[$version\]" "$source/CHANGELOG.md" ||
  { echo "FAIL: CHANGELOG.md has no section for $version"; exit 1; }
echo "install: 1 passed, 0 failed"
