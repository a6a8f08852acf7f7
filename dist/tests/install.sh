#!/bin/sh
# cmake --install into a fresh prefix: sh install.sh BUILD_DIR VERSION
build=$1 version=$2
# shellcheck source=dist/tests/installed_tree.sh
. "$(dirname "$0")/installed_tree.sh"
set_up "$build"

if ! cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/log" 2>&1; then
    cat "$tmp/log"
    exit 1
fi
check_tree "$tmp/prefix" "$version"
[ "$failures" -eq 0 ]
