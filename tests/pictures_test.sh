#!/usr/bin/env bash
# The README's pictures, drawn again from the programs as they are now, must be those in docs/: a
# change to what the door or the installer shows fails here until scripts/screenshots is run.
#   pictures_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source_dir=$1 bin=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$source_dir/scripts/screenshots" "$bin" "$out" >/dev/null
for picture in "$out"/*.svg; do
  cmp -s "$picture" "$source_dir/docs/${picture##*/}" ||
    { echo "pictures_test: docs/${picture##*/} no longer shows what the program draws: run scripts/screenshots"; exit 1; }
done
echo "pictures_test: the README's pictures are current"
