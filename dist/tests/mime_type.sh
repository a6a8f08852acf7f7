#!/bin/sh
# mime_type.sh PACKAGE_XML DESKTOP_ENTRY: the shared-mime-info package builds into a database that
# knows KORVANT.CFG by its name in any case, and the desktop entry declares that type.
set -u
xml=$1 desktop=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/mime/packages"
cp "$xml" "$tmp/mime/packages/"
# Searched or not, the directory is a database of its own here: that note is no error.
if ! XDG_DATA_DIRS=$tmp update-mime-database "$tmp/mime" 2>"$tmp/errors" || [ -s "$tmp/errors" ]; then
    echo "FAIL: update-mime-database:"; cat "$tmp/errors"; exit 1
fi
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$xml")
# A glob without ":cs" after it matches whatever the case of the name.
if ! grep -qx "[0-9]*:$type:korvant.cfg" "$tmp/mime/globs2"; then
    echo "FAIL: no case-insensitive glob for KORVANT.CFG:"; cat "$tmp/mime/globs2"; exit 1
fi
if ! grep -qx "MimeType=$type;" "$desktop"; then
    echo "FAIL: $desktop does not declare $type"; exit 1
fi
echo "ok: $type"
