#!/usr/bin/env bash
# Every bad command line exits with status 2 and a message on stderr; --help exits with 0.
# $1: the meadow executable.
set -uo pipefail
meadow="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# expected status | arguments (after --headless --save :memory: unless they set --save)
while IFS='|' read -r want args; do
    [[ -z "$want" || "$want" == \#* ]] && continue
    eval "set -- $args"
    "$meadow" --headless "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [[ "$got" != "$want" ]] || { [[ "$want" == 2 ]] && ! grep -q '^meadow: ' "$work/err"; }; then
        echo "meadow --headless $args: exit $got (wanted $want): $(head -c 300 "$work/err")"
        failed=1
    fi
done <<'CASES'
0|--help
0|--save :memory: --frames 2
0|--save :memory: --seconds 0.1
2|--save :memory: --bogus
2|--save :memory: extra
2|--save :memory: --frames
2|--save :memory: --frames abc
2|--save :memory: --frames -5
2|--save :memory: --frames 99999999999
2|--save :memory: --seconds nan
2|--save :memory: --seconds inf
2|--save :memory: --seconds -1
2|--save :memory: --seed x
2|--save :memory: --script /no/such/script.txt
2|--save :memory: --scene NoSuchScene
2|--save :memory: --size 10x10
2|--save ''
CASES
exit $failed
