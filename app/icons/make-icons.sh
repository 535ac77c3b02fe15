#!/usr/bin/env bash
# Regenerates every derived icon from the master app/icons/ludoria.svg: the
# PNGs of the Linux icon theme and window icon, and the Windows .ico.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" ludoria.svg -o "ludoria-$size.png"
done
convert ludoria-32.png -depth 8 rgba:- | python3 make_ico.py ludoria.ico
# For phones and tablets, on the button face's grey: the home-screen icon that
# iOS takes (opaque, 180 px), and a maskable one for Android, whose launcher
# cuts it to its own shape: the dice within the safe circle of 40 % of the
# size around the centre, so that no shape cuts into them.
rsvg-convert -w 180 -h 180 -b '#f0f0f0' ludoria.svg -o ludoria-touch-180.png
rsvg-convert -w 288 -h 288 --page-width 512 --page-height 512 --left 112 --top 112 -b '#f0f0f0' ludoria.svg \
  -o ludoria-maskable-512.png
echo "icons written to app/icons/"
