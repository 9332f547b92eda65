#!/usr/bin/env bash
# Runs the program on every fixture and compares console, error stream, exit status and
# output files byte for byte.
#
# A fixture is a folder:
#   args              the arguments, one a line (absent: none)
#   script            instead of one call: a bash script run there, with the program first on
#                     PATH as kestravo (a makefile's recipe, say); what it prints is the console
#   stdin             what is typed at the prompts (absent: nothing, standard input at its end)
#   expected/console  standard output
#   expected/stderr   standard error (absent: must be empty)
#   expected/status   exit status (absent: 0)
#   expected/files/*  files the run must leave, compared by path (folders too)
#   expected/absent   paths, one a line, that the run must not leave
#   expected/main/*   of a porting report's page the run must leave, only its <main> element
#                     (the lines from <main> to </main>), compared by path: the rest of the
#                     page is alike on every page, and report_tree alone holds a page whole
#   anything else     copied into the folder the program runs in (links are followed)
# With FIXTURE_ACCEPT=1 the results of this run become the expected ones (review them by hand).
set -u
program=$(realpath "$1")
root=$(realpath "$2")
filter=${3:-}
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program as kestravo, for the fixtures that call it from a script.
bin="$work/bin"
mkdir -p "$bin"
ln -s "$program" "$bin/kestravo"

# The <main> element of a report's page.
page_main() { sed -n '/^<main>$/,/^<\/main>$/p'; }

for dir in "$root"/*/; do
  name=$(basename "$dir")
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  run="$work/$name"
  mkdir -p "$run"
  (cd "$dir" && tar -h --exclude=./expected --exclude=./args --exclude=./stdin --exclude=./script -cf - .) | (cd "$run" && tar -xf -)
  args=()
  [[ -f "$dir/args" ]] && mapfile -t args < "$dir/args"
  input=/dev/null
  [[ -f "$dir/stdin" ]] && input="$dir/stdin"
  if [[ -f "$dir/script" ]]; then
    (cd "$run" && PATH="$bin:$PATH" bash "$dir/script" < "$input" > "$work/$name.console" 2> "$work/$name.stderr")
  else
    (cd "$run" && "$program" "${args[@]}" < "$input" > "$work/$name.console" 2> "$work/$name.stderr")
  fi
  status=$?
  mains=()
  [[ -d "$dir/expected/main" ]] && mapfile -t mains < <(cd "$dir/expected/main" && find . -type f | sed 's|^\./||' | sort)
  if [[ -n "${FIXTURE_ACCEPT:-}" ]]; then
    absent=$(cat "$dir/expected/absent" 2> /dev/null || true)
    rm -rf "$dir/expected"
    mkdir -p "$dir/expected"
    [[ -n "$absent" ]] && echo "$absent" > "$dir/expected/absent"
    cp "$work/$name.console" "$dir/expected/console"
    [[ -s "$work/$name.stderr" ]] && cp "$work/$name.stderr" "$dir/expected/stderr"
    [[ "$status" != 0 ]] && echo "$status" > "$dir/expected/status"
    while IFS= read -r b; do
      if [[ ! -f "$dir/$b" ]] || ! cmp -s "$run/$b" "$dir/$b"; then
        mkdir -p "$(dirname "$dir/expected/files/$b")"
        cp "$run/$b" "$dir/expected/files/$b"
      fi
    done < <(cd "$run" && find . -type f | sed 's|^\./||' | sort)
    for b in "${mains[@]}"; do
      mkdir -p "$(dirname "$dir/expected/main/$b")"
      page_main < "$run/$b" > "$dir/expected/main/$b"
      rm -f "$dir/expected/files/$b"
    done
  fi
  problems=()
  cmp -s "$dir/expected/console" "$work/$name.console" || problems+=("console differs")
  if [[ -f "$dir/expected/stderr" ]]; then
    cmp -s "$dir/expected/stderr" "$work/$name.stderr" || problems+=("stderr differs")
  elif [[ -s "$work/$name.stderr" ]]; then
    problems+=("unexpected stderr")
  fi
  want=0
  [[ -f "$dir/expected/status" ]] && want=$(cat "$dir/expected/status")
  [[ "$status" == "$want" ]] || problems+=("status $status, expected $want")
  if [[ -d "$dir/expected/files" ]]; then
    while IFS= read -r b; do
      if [[ ! -f "$run/$b" ]]; then problems+=("$b missing")
      elif ! cmp -s "$dir/expected/files/$b" "$run/$b"; then problems+=("$b differs"); fi
    done < <(cd "$dir/expected/files" && find . -type f | sed 's|^\./||' | sort)
  fi
  for b in "${mains[@]}"; do
    if [[ ! -f "$run/$b" ]]; then problems+=("$b missing")
    elif ! cmp -s "$dir/expected/main/$b" <(page_main < "$run/$b"); then problems+=("$b's <main> differs"); fi
  done
  # No temporary may be left behind by any run.
  leftover=$(cd "$run" && find . -name '*.kestravo-*.tmp' | head -n 1)
  [[ -z "$leftover" ]] || problems+=("temporary $leftover left behind")
  if [[ -f "$dir/expected/absent" ]]; then
    while read -r b; do [[ -e "$run/$b" ]] && problems+=("$b should not exist"); done < "$dir/expected/absent"
  fi
  if ((${#problems[@]})); then
    failed=$((failed + 1))
    echo "FAIL $name: ${problems[*]}"
    if [[ -n "${FIXTURE_DIFF:-}" ]]; then
      diff <(od -c "$dir/expected/console") <(od -c "$work/$name.console") | head -20
      cat "$work/$name.stderr"
    fi
  else
    passed=$((passed + 1))
  fi
done
echo "fixtures: $passed passed, $failed failed"
((failed == 0))
