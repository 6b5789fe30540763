#!/bin/sh
# Makes the archive test fixtures with 7zz: make_fixtures.sh <7zz> <output folder>
# The folder gets src/ (the originals) and one archive per case (see the list below).
set -e
sevenzip=$1
out=$2
export LC_ALL=C.UTF-8
rm -rf "$out"
mkdir -p "$out/src/sub/nested" "$out/src/emptydir"
cd "$out/src"
i=0
while [ $i -lt 4000 ]; do
  echo "line $i: the quick brown fox jumps over the lazy dog" >> text.txt
  i=$((i + 1))
done
head -c 300000 /dev/urandom > data.bin
: > empty.txt
echo "deep file" > sub/nested/deep.txt
printf 'non-ASCII name\n' > "$(printf 'Gr\303\274\303\237e \305\274\303\263\305\202w.txt')"
cp /bin/ls prog.exe
cd ..
add() {
  name=$1
  shift
  (cd src && "$sevenzip" a -t7z -bd -bso0 -bsp0 "$@" "../$name" .)
}
add copy.7z -m0=Copy -mf=off -mhc=off
add copy_nonsolid.7z -m0=Copy -mf=off -ms=off
add lzma.7z -m0=LZMA -mf=off -ms=off
add lzma2_solid.7z -m0=LZMA2 -mf=off -ms=on
add lzma2_mt.7z -m0=LZMA2:c=64k -mmt=4 -ms=on
add bcj.7z -m0=BCJ -m1=LZMA
add bcj2.7z -mx=9
add deflate.7z -m0=Deflate -mf=off
add aes_data.7z -m0=LZMA2 -pSecret
add aes_header.7z -m0=LZMA2 -pSecret -mhe=on
add aes_copy.7z -m0=Copy -mf=off -mhc=off -pSecret
add aes_nonsolid.7z -m0=LZMA -ms=off -pSecret -mhe=on
