#!/usr/bin/env bash
# The example files in examples/ are what halvex-make-examples writes, byte for byte: written
# again into a folder of the test's own, in the C locale (the stored time's form and the texts'
# code page follow the locale), every file is the same as the one in examples/, and no file is
# missing on either side.
#   ExamplesMatchTest.sh TOOL EXAMPLES_DIR
set -euo pipefail
tool=$1 examples=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LC_ALL=C LANG=C HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  "$tool" "$work/written"

status=0
for written in "$work/written"/*; do
  name=$(basename "$written")
  if [ ! -f "$examples/$name" ]; then
    echo "$name is written but not in examples/" >&2
    status=1
  elif ! cmp "$written" "$examples/$name" >&2; then
    echo "$name differs from examples/$name" >&2
    status=1
  fi
done
for kept in "$examples"/*; do
  [ -f "$work/written/$(basename "$kept")" ] || { echo "examples/$(basename "$kept") is not written" >&2; status=1; }
done
exit "$status"
