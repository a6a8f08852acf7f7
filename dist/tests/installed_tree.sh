# What the install and package tests share; sourced.
tests_dir=$(dirname "$0")
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# set_up BUILD_DIR: a fresh directory $tmp, with $tmp/work in it, removed at the end. Installing,
# cpack's install step too, rewrites the build tree's list of installed files; a user's own list
# comes back at the end.
set_up() {
    tmp=$(mktemp -d) || exit 1
    manifest=$1/install_manifest.txt
    [ -f "$manifest" ] && cp -p "$manifest" "$tmp/manifest"
    trap 'if [ -f "$tmp/manifest" ]; then mv "$tmp/manifest" "$manifest"; else rm -f "$manifest"; fi; rm -rf "$tmp"' EXIT
    mkdir "$tmp/work"
}

# check_tree ROOT VERSION: the files under ROOT are exactly those in installed-files, each with the
# mode it should have, and the installed korcfg runs from ROOT.
check_tree() {
    root=$1 version=$2 work=$tmp/work
    found=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    if [ "$found" != "$(cat "$tests_dir/installed-files")" ]; then
        fail "the installed files differ from installed-files:"
        printf '%s\n' "$found" | diff -u "$tests_dir/installed-files" - | tail -n +3
    fi
    # Programs 755, everything else 644, whatever the umask.
    odd=$(cd "$root" && find . ! -type d \( \( -path './bin/*' ! -perm 755 \) -o \( ! -path './bin/*' ! -perm 644 \) \))
    [ -z "$odd" ] || fail "files with the wrong mode: $odd"
    for program in "$root"/bin/*; do
        # Nothing may lead back into the build tree.
        if readelf -d "$program" | grep -q -e RPATH -e RUNPATH; then fail "$program has a run path"; fi
    done

    korcfg=$root/bin/korcfg
    out=$("$korcfg" --version) || fail "korcfg --version failed"
    [ "$(printf '%s\n' "$out" | head -n 1)" = "korcfg $version" ] ||
        fail "korcfg --version printed \"$out\", not \"korcfg $version\" first"
    case $out in
    *"MIT licence"*) ;;
    *) fail "korcfg --version does not name the licence: $out" ;;
    esac
    grep -q 'License: Expat' "$root/share/doc/korvant/copyright" || fail "the copyright file names no MIT (Expat) licence"
    (cd "$work" && "$korcfg" new KORVANT.CFG archiver=ARJ convert_flag.ZOO=Y) || fail "korcfg new failed"
    out=$(cd "$work" && "$korcfg" show KORVANT.CFG) || fail "korcfg show failed"
    case $out in
    *'"archiver": 101'*) ;;
    *) fail "korcfg show did not read back what korcfg new wrote: $out" ;;
    esac
    for page in "$root"/share/man/man*/*.gz; do
        gzip -t "$page" || fail "$page is not a sound gzip file"
    done
    bash -n "$root/share/bash-completion/completions/korcfg" || fail "the completion is not bash"
}
