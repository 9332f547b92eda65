#!/usr/bin/env bash
# Every link of the README and the documents under doc/ to a file of the project points at a
# file that exists, and a link to a heading (#name) at a heading of that file.
set -u
source=$(realpath "$1")
cd "$source"
failed=0
checked=0
# The anchor a heading gets: small letters, blanks as dashes, other punctuation left out.
slugs() {
  grep -E '^#+ ' "$1" | sed -E 's/^#+ +//' | tr 'A-Z' 'a-z' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}
for page in README.md doc/*.md; do
  dir=$(dirname "$page")
  while IFS= read -r link; do
    target=${link%%#*}
    anchor=
    [[ "$link" == *"#"* ]] && anchor=${link#*#}
    file=$page
    [[ -n "$target" ]] && file="$dir/$target"
    checked=$((checked + 1))
    if [[ ! -e "$file" ]]; then
      echo "FAIL: $page links to $link: no such file"
      failed=$((failed + 1))
    elif [[ -n "$anchor" ]] && ! slugs "$file" | grep -qxF "$anchor"; then
      echo "FAIL: $page links to $link: no such heading"
      failed=$((failed + 1))
    fi
  done < <(grep -oE '\]\([^)]+\)' "$page" | sed -E 's/^\]\(//; s/\)$//' | grep -vE '^(https?|mailto):')
done
echo "documents: $((checked - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]
