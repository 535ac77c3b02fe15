#!/usr/bin/env bash
# Regenerates every derived icon from the master app/icons/ludoria.svg: the
# PNGs of the Linux icon theme and window icon, and the Windows .ico.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" ludoria.svg -o "ludoria-$size.png"
done
convert ludoria-32.png -depth 8 rgba:- | python3 make_ico.py ludoria.ico
echo "icons written to app/icons/"
