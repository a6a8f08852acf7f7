#!/bin/sh
# The README's first command builds the four programs alone: nothing of tests/ or bench/, and at
# most half the compile units of the full build that scripts/check makes.
#     sh first_build.sh SOURCE_DIR
# Each tree is configured (with Ninja, whose dry run lists every command) and never built.
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The configure line of the README's first command, as a newcomer runs it.
line=$(grep -m 1 'cmake -S \. -B build' "$src/README.md") || {
  echo "README.md has no first command with \"cmake -S . -B build\""
  exit 1
}
options=$(printf '%s\n' "$line" | sed 's/.*cmake -S \. -B build\([^&;|]*\).*/\1/')

units() { # DIR OPTION... : the compile units a build of the tree configured with OPTIONs runs
  dir=$work/$1
  shift
  # shellcheck disable=SC2068  # the options as words
  cmake -G Ninja -S "$src" -B "$dir" $@ >"$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
  ninja -C "$dir" -n | sed -n 's/.*Building CXX object //p' | sort -u >"$dir.units"
  wc -l <"$dir.units"
}

# shellcheck disable=SC2086  # the options as words
first=$(units first $options)
full=$(units full -DCMAKE_BUILD_TYPE=Release -DKORVANT_BUILD_TESTS=ON -DKORVANT_BUILD_BENCH=ON)
echo "first command: $first compile units; full build: $full"
failed=0
if grep -E '(^|/)(tests|bench)/' "$work/first.units"; then
  echo "the first command compiles the units above, of tests or benchmarks"
  failed=1
fi
if [ $((first * 2)) -gt "$full" ]; then
  echo "the first command compiles more than half the units of the full build"
  failed=1
fi
exit $failed
