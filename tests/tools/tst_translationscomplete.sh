#!/bin/sh
# Every text the program shows has its English and Spanish translation: the
# translation files, brought in step with the sources on a copy (as the
# update_translations target does), gain no text and leave none unfinished.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt5/bin/lupdate}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorntrans.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
cp "$top"/translations/vornprinter_*.ts "$scratch/"
# Read in the C locale: the counts below are lupdate's own words.
if ! LC_ALL=C "$lupdate" -no-obsolete -locations none -source-language fr "$top/src" \
    -ts "$scratch"/vornprinter_*.ts >"$scratch/log" 2>&1; then
  cat "$scratch/log" >&2
  echo "FAIL: lupdate did not run" >&2
  exit 1
fi
for language in en es; do
  file="$scratch/vornprinter_$language.ts"
  # Each unfinished entry, by its source text.
  missing=$(python3 - "$file" <<'PY'
import sys
import xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is not None and translation.get("type") == "unfinished":
            print(f"{name}: {message.findtext('source')!r}")
PY
)
  if [ -n "$missing" ]; then
    echo "FAIL: texts without a translation in vornprinter_$language.ts:" >&2
    echo "$missing" >&2
    failures=$((failures + 1))
  fi
done
if grep -q "new and" "$scratch/log" && ! grep -q "(0 new and" "$scratch/log"; then
  echo "FAIL: texts of the sources missing from the translation files:" >&2
  grep "new and" "$scratch/log" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "translations complete"
