#!/usr/bin/env bash
# Compares each artifact of one build with the same of another, byte for
# byte, printing its hash where they are the same and naming it where they
# differ or where either lacks it. Exits 1 when any differs.
# Usage: compare_artifacts.sh FIRST_DIR SECOND_DIR ARTIFACT...
set -uo pipefail
first=$1 second=$2
shift 2
[ $# -gt 0 ] || { echo "no artifact to compare" >&2; exit 2; }
differ=()
for artifact in "$@"; do
  if [ -f "$first/$artifact" ] && [ -f "$second/$artifact" ] && cmp -s "$first/$artifact" "$second/$artifact"; then
    echo "same: $(sha256sum "$first/$artifact" | cut -d" " -f1)  $artifact"
  else
    echo "DIFFERS: $artifact" >&2
    differ+=("$artifact")
  fi
done
[ ${#differ[@]} -eq 0 ] || { echo "not reproducible: ${differ[*]}" >&2; exit 1; }
