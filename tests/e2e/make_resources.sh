#!/bin/sh
# Makes the resource archives of the end-to-end setups with 7zz:
# make_resources.sh <7zz> <output folder> <welcome dialog file>
set -e
sevenzip=$1
out=$2
welcome=$3
rm -rf "$out"
mkdir -p "$out/res"
cp "$welcome" "$out/res/welcome.wzd"
: > "$out/res/welcome.wzd.qexf"
printf 'readme of the test setup\n' > "$out/res/readme.txt"
(cd "$out/res" && "$sevenzip" a -t7z -bd -bso0 -bsp0 ../good.res .)
head -c 40 "$out/good.res" > "$out/corrupt.res"
