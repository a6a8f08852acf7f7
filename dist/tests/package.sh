#!/bin/sh
# cpack -G DEB, the package's control fields, its files unpacked and run, and lintian:
# sh package.sh BUILD_DIR VERSION
build=$1 version=$2
# shellcheck source=dist/tests/installed_tree.sh
. "$(dirname "$0")/installed_tree.sh"
set_up "$build"
mkdir "$tmp/root"

# A strict umask must not make the package's directories private.
if ! (umask 077 && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/log" 2>&1); then
    cat "$tmp/log"
    exit 1
fi
deb=$tmp/out/korvant_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb"; ls "$tmp/out"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
    [ "$(field "$1")" = "$2" ] || fail "$1 is \"$(field "$1")\", not \"$2\""
}
expect_field Package korvant
expect_field Version "$version"
expect_field Architecture "$(dpkg --print-architecture)"
expect_field Section utils
expect_field Priority optional
expect_field Suggests zip
[ -z "$(field Recommends)" ] || fail "Recommends is \"$(field Recommends)\": ztag writes comments itself"
depends=$(field Depends)
for library in libc6 libstdc++6 libncursesw6 libtinfo6 libqt6core6 libqt6gui6 libqt6widgets6; do
    case ", $depends," in
    *", $library "* | *", $library,"*) ;;
    *) fail "Depends lacks $library: $depends" ;;
    esac
done
case $depends in *zip*) fail "zip is in Depends: $depends" ;; esac
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | sed -n 1p)" = "configuration tools for the KORVANT archive converter" ] ||
    fail "Description starts \"$(field Description | sed -n 1p)\""

dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x failed"
check_tree "$tmp/root/usr" "$version"
[ -z "$(cd "$tmp/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside /usr"
private=$(dpkg-deb -c "$deb" | awk '/^d/ && $1 != "drwxr-xr-x" { print $1, $6 }')
[ -z "$private" ] || fail "directories not 755: $private"

# Errors and warnings both fail; the informational tags are listed in docs/hacking.md.
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
if grep -q -e '^E:' -e '^W:' "$tmp/lintian"; then
    fail "lintian:"
    cat "$tmp/lintian"
fi
[ "$failures" -eq 0 ]
