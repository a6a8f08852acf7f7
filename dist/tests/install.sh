#!/bin/sh
# cmake --install into a fresh prefix: sh install.sh BUILD_DIR VERSION
build=$1 version=$2
failures=0
. "$(dirname "$0")/installed_tree.sh"
tmp=$(mktemp -d) || exit 1
# Installing rewrites the build tree's list of installed files; a user's own list comes back.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$tmp/manifest"
trap 'if [ -f "$tmp/manifest" ]; then mv "$tmp/manifest" "$manifest"; else rm -f "$manifest"; fi; rm -rf "$tmp"' EXIT
mkdir "$tmp/work"

if ! cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/log" 2>&1; then
    cat "$tmp/log"
    exit 1
fi
check_tree "$tmp/prefix" "$version" "$tmp/work"
[ "$failures" -eq 0 ]
