#!/usr/bin/env bash
# Makes the source tarball and builds it as a user would: it must hold what git tracks and
# nothing else, and the README's two commands must work in the unpacked tree.
set -eu
build=$(realpath "$1")
source=$(realpath "$2")
if [[ -n "${KESTRAVO_INSIDE_SOURCE_RELEASE:-}" ]]; then
  echo "source release: skipped inside a build of the source release"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
(cd "$build" && cpack --config CPackSourceConfig.cmake -B "$work" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
tarball=$(ls "$work"/kestravo-*.tar.gz | head -n 1)
[[ -n "$tarball" ]] || fail "no source tarball made"
top=$(basename "$tarball" .tar.gz)
tar -tzf "$tarball" | grep -v '/$' | sed "s|^$top/||" | sort > "$work/packed"
if git -C "$source" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  git -C "$source" ls-files | sort > "$work/tracked"
  diff "$work/tracked" "$work/packed" > "$work/difference" ||
    { head -n 20 "$work/difference"; fail "the tarball does not hold exactly what git tracks"; }
fi
tar -xzf "$tarball" -C "$work"
cd "$work/$top"
# The README's two commands, as they stand near its top.
build_example=$(grep -m 1 '^    cmake .*build/kestravo examples/demo.inp' README.md | sed 's/^    //')
build_and_test=$(grep -m 1 '^    cmake .*ctest --test-dir build' README.md | sed 's/^    //')
[[ -n "$build_example" && -n "$build_and_test" ]] || fail "the README's two commands not found"
export KESTRAVO_INSIDE_SOURCE_RELEASE=1
bash -c "$build_example" > "$work/example.log" 2>&1 || { tail -n 20 "$work/example.log"; fail "the first command"; }
cmp build/demo.out "$source/tests/fixtures/example_demo/expected/files/demo.OUT" || fail "the example translated differently"
bash -c "$build_and_test" > "$work/test.log" 2>&1 || { tail -n 30 "$work/test.log"; fail "the second command"; }
echo "source release: 1 passed, 0 failed"
