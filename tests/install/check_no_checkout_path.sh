#!/usr/bin/env bash
# The shipped programs carry no path of the checkout or the build folder (a copy built
# elsewhere, or installed, must not look there): strings over each binary given.
#   check_no_checkout_path.sh SOURCE_DIR BUILD_DIR BINARY...
set -euo pipefail
source_dir=$1 build_dir=$2
shift 2
found=0
for bin in "$@"; do
  for dir in "$source_dir" "$build_dir"; do
    if hits=$(strings -a "$bin" | grep -F -- "$dir"); then
      echo "$bin names $dir:"
      head -5 <<<"$hits" | sed 's/^/    /'
      found=1
    fi
  done
done
exit $found
