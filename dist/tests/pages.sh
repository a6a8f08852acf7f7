#!/bin/sh
# Every manual page is clean for mandoc's lint and for groff's warnings, and its header and
# footer name the suite: sh pages.sh PAGE...
failures=0
for page in "$@"; do
    # What this machine's manual database lacks is no fault of the page.
    lint=$(mandoc -T lint -W style "$page" 2>&1 | grep -v -e 'mandoc\.db' -e 'referenced manual not found')
    warnings=$(groff -T utf8 -ww -z -mandoc "$page" 2>&1)
    if [ -n "$lint$warnings" ]; then
        printf '%s\n' "$lint" "$warnings"
        failures=$((failures + 1))
    fi
    # The header and the footer name this suite and its version, as man(1) shows them.
    shown=$(groff -T utf8 -mandoc "$page" 2>/dev/null | grep -v '^ *$')
    header=$(printf '%s\n' "$shown" | head -n 1)
    footer=$(printf '%s\n' "$shown" | tail -n 1)
    for line in "$header" "$footer"; do
        case $line in
        *BSD*) ;;
        *"KORVANT "[0-9]*) continue ;;
        esac
        echo "$page: \"$line\" does not name KORVANT and its version"
        failures=$((failures + 1))
    done
done
[ "$failures" -eq 0 ]
