#!/bin/sh
# Every manual page is clean for mandoc's lint and for groff's warnings: sh pages.sh PAGE...
failures=0
for page in "$@"; do
    # What this machine's manual database lacks is no fault of the page.
    lint=$(mandoc -T lint -W style "$page" 2>&1 | grep -v -e 'mandoc\.db' -e 'referenced manual not found')
    warnings=$(groff -T utf8 -ww -z -mandoc "$page" 2>&1)
    if [ -n "$lint$warnings" ]; then
        printf '%s\n' "$lint" "$warnings"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
