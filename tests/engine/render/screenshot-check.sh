#!/bin/sh
# horda --screenshot writes a PNG of the frame asked for and exits 0.
set -e
horda="$1"
out="$2"
rm -f "$out"
"$horda" --screenshot "$out" --frames 3 --window 320x200 --data-dir "$(dirname "$out")/screenshot-data"
test -s "$out"
# A PNG starts with its eight-byte signature.
head -c 8 "$out" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'
