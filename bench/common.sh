# Helpers that the bench scripts share; they source this file.

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# cpuSeconds TIMESFILE COMMAND...: the user + system seconds of the command (its output
# discarded), to the millisecond, from bash's times builtin before and after it (its second
# line: the children's times so far), which it writes to the scratch file TIMESFILE.
cpuSeconds() {
  local file=$1
  shift
  times > "$file"
  "$@" > /dev/null 2>&1
  times >> "$file"
  awk 'function s(t, p) { split(t, p, /[ms]/); return p[1] * 60 + p[2] }
       NR == 2 { a = s($1) + s($2) } NR == 4 { printf "%.3f\n", s($1) + s($2) - a }' "$file"
}

# makeTree FOLDER CORPUS FILES: the corpus cut at line ends into FILES files (FOLDER/dN/partNNNN.asm)
# in 8 folders, as the benchmark's trees are made.
makeTree() {
  local f n
  mkdir "$1"
  split -n "l/$3" -d -a 4 --additional-suffix=.asm "$2" "$1/part"
  for f in "$1"/part*.asm; do
    n=${f#"$1"/part}
    mkdir -p "$1/d$((10#${n%.asm} % 8))"
    mv "$f" "$1/d$((10#${n%.asm} % 8))/"
  done
}
