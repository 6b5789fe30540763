#!/bin/sh
# Makes the resource archives of the end-to-end setups with 7zz:
# make_resources.sh <7zz> <output folder> <welcome dialog file> <demo folder> <compiled pages>
#   <test plug-in library> <progress dialog file> <features dialog file>
#   <rich licence dialog file>
set -e
sevenzip=$1
out=$2
welcome=$3
demo=$4
pages=$5
plugin=$6
progress=$7
features=$8
rich_licence=$9
rm -rf "$out"
mkdir -p "$out/res"
cp "$welcome" "$out/res/welcome.wzd"
: > "$out/res/welcome.wzd.qexf"
printf 'readme of the test setup\n' > "$out/res/readme.txt"
(cd "$out/res" && "$sevenzip" a -t7z -bd -bso0 -bsp0 ../good.res .)
head -c 40 "$out/good.res" > "$out/corrupt.res"
# The demo's wizard: its resources, its pages compiled by wzdc and their rules files.
mkdir -p "$out/wizard"
cp -r "$demo/resources/." "$out/wizard/"
for page in "$pages"/*.wzd; do
  name=$(basename "$page")
  cp "$page" "$out/wizard/"
  if [ -f "$demo/dialogs/$name.qexf" ]; then
    cp "$demo/dialogs/$name.qexf" "$out/wizard/"
  else
    : > "$out/wizard/$name.qexf"
  fi
done
(cd "$out/wizard" && "$sevenzip" a -t7z -bd -bso0 -bsp0 ../wizard.res .)
# The test plug-in library with the welcome dialog.
mkdir -p "$out/plugin"
cp "$plugin" "$out/plugin/sample.dll"
cp "$welcome" "$out/plugin/welcome.wzd"
: > "$out/plugin/welcome.wzd.qexf"
cp "$progress" "$out/plugin/progress.wzd"
: > "$out/plugin/progress.wzd.qexf"
(cd "$out/plugin" && "$sevenzip" a -t7z -bd -bso0 -bsp0 ../plugin.res .)
# The test plug-in library as web media: plugins\sample.dll, with the media tests' password.
mkdir -p "$out/plugweb/plugins"
cp "$plugin" "$out/plugweb/plugins/sample.dll"
(cd "$out/plugweb" && "$sevenzip" a -t7z -bd -bso0 -bsp0 -pMedia-Pass1 ../plugins.7zip plugins)
# The welcome dialog with German texts: the translation key file is named after the product
# title of the translated test setup ("E2E Translated"); line i of the map, the keys, the
# originals and the German texts belong together.
mkdir -p "$out/translated"
cp "$welcome" "$out/translated/welcome.wzd"
: > "$out/translated/welcome.wzd.qexf"
printf 'welcome.wzd\r\nwelcome.wzd\r\n' > "$out/translated/translations.Map"
printf 'Intro\r\nNextButton\r\n' > "$out/translated/E2E Translated.mtx"
printf 'This wizard installs $TITLE$.\r\n&Next >\r\n' > "$out/translated/translations.Original"
printf 'Dieser Assistent installiert $TITLE$.\r\n&Weiter >\r\n' \
  > "$out/translated/translations.German"
(cd "$out/translated" && "$sevenzip" a -t7z -bd -bso0 -bsp0 ../translated.res .)
# Parameter translations of the localized test setup ("E2E Localized"): a "Localization
# Variable" of GREETING and the "Set Variable" statement {E2E00000-0000-0000-0000-000000000001},
# each translated from its parameter 1 on.
mkdir -p "$out/localized"
printf 'Velmoran$GREETING$Velmoran\r\n{E2E00000-0000-0000-0000-000000000001}\r\n' \
  > "$out/localized/E2E Localized.mtx"
printf 'Hello World\r\nGood day\r\n' > "$out/localized/translations.Original"
printf 'Hallo Welt\r\nGuten Tag\r\n' > "$out/localized/translations.German"
(cd "$out/localized" && "$sevenzip" a -t7z -bd -bso0 -bsp0 ../localized.res .)
# The feature tree page.
mkdir -p "$out/features"
cp "$features" "$out/features/features.wzd"
: > "$out/features/features.wzd.qexf"
(cd "$out/features" && "$sevenzip" a -t7z -bd -bso0 -bsp0 ../features.res .)
# The rich-text licence page, with a licence that fits the control and one that needs scrolling.
for length in short long; do
  mkdir -p "$out/rich_$length"
  cp "$rich_licence" "$out/rich_$length/rich_licence.wzd"
  printf 'IF (Terms.MaxLength = 2147483647)  THEN  NextButton.Enabled := True;' \
    > "$out/rich_$length/rich_licence.wzd.qexf"
done
printf '{\\rtf1\\ansi {\\b Licence.} Use it well.\\par}' > "$out/rich_short/license.rtf"
{
  printf '{\\rtf1\\ansi {\\b END-USER LICENCE AGREEMENT}\\par\n'
  i=1
  while [ $i -le 120 ]; do
    printf '%d. The licensee may use the product as agreed.\\par\n' $i
    i=$((i + 1))
  done
  printf '}'
} > "$out/rich_long/license.rtf"
for length in short long; do
  (cd "$out/rich_$length" && "$sevenzip" a -t7z -bd -bso0 -bsp0 "../rich_$length.res" .)
done
