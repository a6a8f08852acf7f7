# The bash completion of korcfg, called as bash calls it: bash completion.sh COMPLETION KORCFG
set -u
export LC_ALL=C
completion=$1
korcfg=$2
# shellcheck source=/dev/null
. "$completion"

# compopt works only inside a completion that bash started; here it records what was asked.
# shellcheck disable=SC2317  # called by _korcfg
compopt() { options="$options $*"; }

failures=0
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch -- KORVANT.CFG korvant.log other.txt -q.cfg

# expect WANTED_OPTIONS EXPECTED WORD... : completes the last word; EXPECTED is the replies joined by blanks.
expect() {
    local wanted_options=$1 expected=$2
    shift 2
    COMP_WORDS=("$@")
    COMP_WORDS[0]=$korcfg
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    options=
    _korcfg
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
    if [[ $got != "$expected" || $options != "$wanted_options" ]]; then
        echo "FAIL: korcfg ${*:2}: got \"$got\" options \"$options\", want \"$expected\" options \"$wanted_options\""
        failures=$((failures + 1))
    fi
}

expect '' '--help --version check convert new show' korcfg ''
expect '' 'check convert' korcfg c
expect '' '--help' korcfg --h
expect '' '-- --help --json --quiet -h -q' korcfg check -
expect '' '--help' korcfg new --h
expect '' '--help' korcfg convert KORVANT.CFG --he
expect '' '-- --help -h' korcfg show -
expect '' '--quiet' korcfg check --json --q
expect ' -o filenames' 'KORVANT.CFG' korcfg check --quiet K
expect ' -o filenames' 'KORVANT.CFG' korcfg check -q --json K
# After "--" a word that starts with "-" is a file name.
expect ' -o filenames' '-q.cfg' korcfg check -- -
expect ' -o filenames' '-q.cfg' korcfg check -q -- KORVANT.CFG -q
expect ' -o filenames' 'korvant.log' korcfg show kor
expect ' -o filenames' '-q.cfg KORVANT.CFG korvant.log other.txt' korcfg show KORVANT.CFG ''
expect ' -o filenames' 'other.txt' korcfg convert KORVANT.CFG o
expect '' '' korcfg convert KORVANT.CFG out.cfg o
expect ' -o filenames' 'other.txt' korcfg new o
expect ' -o nospace' 'keep_log=' korcfg new out.cfg kee
expect ' -o nospace' 'log_file=' korcfg new out.cfg keep_log = Y log_
members=$(printf 'convert_flag.%s= ' ARC6 ARJ DWC HAP HYPER ICE LARC LHA LHARC PAK PKZIP1 PKZIP2 SQUEEZE ZOO)
expect ' -o nospace' "${members% }" korcfg new out.cfg convert_f
# After "=" comes a value: nothing is offered, not even a file name.
expect '' '' korcfg new out.cfg keep_log =
expect '' '' korcfg new out.cfg keep_log = ''
expect '' '' korcfg --version ''

exit $((failures > 0))
