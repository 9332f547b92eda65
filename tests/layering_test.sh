#!/usr/bin/env bash
# The layering check: every include of a file of src/ that names a layer's header must name
# its own layer or one that src/layers.txt lets it include; and no layer may name a layer that
# is not below it (above its own line), so the rules hold no circle.
# Usage: layering_test.sh SOURCE_DIR
set -euo pipefail
src=${1:?usage: layering_test.sh SOURCE_DIR}/src
rules=$src/layers.txt
awk -v src="$src" '
  FNR == NR {
    if ($0 ~ /^[a-z]+:/) {
      layer = $1; sub(/:$/, "", layer)
      order[layer] = ++n
      allowed[layer " " layer] = 1
      for (k = 2; k <= NF; ++k) {
        if (!($k in order)) { printf "%s: %s names %s, which is not below it\n", FILENAME, layer, $k; bad = 1 }
        allowed[layer " " $k] = 1
      }
    }
    next
  }
  FNR == 1 {
    file = FILENAME; rel = substr(file, length(src) + 2)
    layer = rel == "main.cpp" ? "main" : rel; sub(/\/.*/, "", layer)
    if (!(layer in order)) { printf "src/%s: its folder is no layer of %s\n", rel, "src/layers.txt"; bad = 1 }
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    if (target !~ /\//) next  # a header beside it, or the generated version.h
    to = target; sub(/\/.*/, "", to)
    if (!(to in order)) next  # no header of a layer
    if (!((layer " " to) in allowed)) {
      printf "src/%s:%d: %s includes %s: the layer %s may not include %s (src/layers.txt)\n", rel, FNR, layer, target, layer, to
      bad = 1
    }
  }
  END { exit bad }
' "$rules" $(find "$src" -name '*.h' -o -name '*.cpp' | grep -v -e '_test\.cpp$' -e "^$src/testing/" | sort)
