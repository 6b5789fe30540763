#!/bin/sh
# Makes the seed corpora of the archive fuzz targets from small inputs and the codec fixtures:
# make_fuzz_seeds.sh <7zz> <xz> <python3> <codec testdata folder> <output folder>
# <output>/archive: one small 7z archive per method and layout, in the framing of
# archive_fuzz.cpp (an options byte first). The encrypted ones (password "password", which the
# fuzz target gives when the options byte asks for it) are made for fuzz mode: their keys are
# derived in 2^4 rounds, not 7zz's 2^19, which fuzz mode refuses (fuzz_mode_seed.py); one of
# them also comes without the password. <output>/lzma and <output>/bcj2: inputs in the framing
# of lzma_fuzz.cpp and bcj2_fuzz.cpp.
set -e
sevenzip=$1
xz=$2
python=$3
codecs=$4
out=$5
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
rm -rf "$out"
mkdir -p "$out/archive" "$out/lzma" "$out/bcj2" "$out/src/sub" "$out/src/emptydir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inputs: text, x86 code (the start of the codec fixture), an empty file, a nested file.
head -c 2000 "$codecs/mixed.bin" > "$out/src/text.txt"
head -c 4096 "$codecs/code.bin" > "$out/src/code.exe"
: > "$out/src/empty.txt"
echo "deep file" > "$out/src/sub/deep.txt"
# frame <options byte, octal> <archive> <seed name>
frame() {
  { printf "\\$1"; cat "$2"; } > "$out/archive/$3"
}
add() {
  name=$1
  shift
  (cd "$out/src" && "$sevenzip" a -t7z -bd -bso0 -bsp0 "$@" "$work/$name" .)
  frame 000 "$work/$name" "$name"
}
# Encrypted, headers uncompressed (so that the keys can be changed), made for fuzz mode.
add_encrypted() {
  name=$1
  shift
  (cd "$out/src" && "$sevenzip" a -t7z -bd -bso0 -bsp0 -ppassword -mhc=off "$@" "$work/7zz_$name" .)
  "$python" "$here/fuzz_mode_seed.py" "$work/7zz_$name" password 4 "$work/$name"
  frame 001 "$work/$name" "$name"
}
add copy.7z -m0=Copy -mf=off -mhc=off
add copy_nonsolid.7z -m0=Copy -mf=off -ms=off
add lzma.7z -m0=LZMA:d=64k -mf=off -ms=off
add lzma2_solid.7z -m0=LZMA2:d=64k -mf=off -ms=on
add bcj.7z -m0=BCJ -m1=LZMA:d=64k
add bcj2.7z -m0=BCJ2 -mhc=off
add bcj2_lzma.7z -mx=9 -mf=BCJ2 -m0=LZMA2:d=64k
add deflate.7z -m0=Deflate -mf=off
add_encrypted aes_data.7z -m0=LZMA2:d=64k
add_encrypted aes_header.7z -m0=LZMA2:d=64k -mhe=on
frame 000 "$work/aes_data.7z" aes_data_no_password.7z
(cd "$out/src" && "$sevenzip" a -t7z -bd -bso0 -bsp0 "$work/empty_file.7z" empty.txt)
frame 000 "$work/empty_file.7z" empty_file.7z

# LZMA and LZMA2 streams of 4351 bytes of text: a framing byte (bit 0 LZMA2, bit 1 size
# unknown), the size as 0x01 0xFF (1 * 4096 + 255), the properties, the packed data.
head -c 4351 "$codecs/mixed.bin" > "$work/plain"
"$xz" --format=lzma --lzma1=preset=6,dict=4KiB -c "$work/plain" > "$work/alone"
{ printf '\000\001\377'; head -c 5 "$work/alone"; tail -c +14 "$work/alone"; } > "$out/lzma/lzma"
"$xz" --format=raw --lzma2=preset=6,dict=4KiB -c "$work/plain" > "$work/raw2"
{ printf '\001\001\377\000'; cat "$work/raw2"; } > "$out/lzma/lzma2"
{ printf '\003\001\377\000'; cat "$work/raw2"; } > "$out/lzma/lzma2_unknown_size"

# BCJ2: sizes (main / 4, call, jump, unpacked / 8), then the main, call and jump streams and
# the range-coded one. Main data without and with E8/E9 branches.
printf '\002\000\000\001ABCDEFGH\000\000\000\000\000' > "$out/bcj2/plain"
printf '\004\004\004\002\350\000\000\000\000\351\000\000\000\000abcdef\000\000\020\000\000\000\040\000\000\000\000\000\000\000' \
  > "$out/bcj2/branches"
rm -rf "$out/src"
