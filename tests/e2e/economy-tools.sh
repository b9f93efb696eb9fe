#!/usr/bin/env bash
# The designer tools zone, price, dps, prestige and curve on the real
# executable: their output for known cases, and exit status 2 with a message
# for bad arguments.
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0

# expect OUTPUT TOOL ARGS...: exit 0 and exactly OUTPUT on stdout.
expect() {
    local want=$1; shift
    local got rc
    got=$("$exe" "$@" 2>/dev/null); rc=$?
    if [[ $rc -eq 0 && "$got" == "$want" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $* -> '$got' (exit $rc), want '$want'"
    fi
}

# rejects TOOL ARGS...: exit 2, nothing on stdout, a message on stderr.
rejects() {
    local out rc
    out=$("$exe" "$@" 2>"$scratch/err"); rc=$?
    if [[ $rc -eq 2 && -z "$out" && -s "$scratch/err" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $* -> '$out' (exit $rc), want exit 2 with a message"
    fi
}

expect '{"zone":1,"hp":["5","0"],"boss_hp":["50","0"],"reward":["5","0"],"boss_reward":["50","0"]}' zone 1
expect '{"zone":6,"hp":["139","0"],"boss_hp":["1390","0"],"reward":["9","0"],"boss_reward":["920","0"]}' zone 6
expect '{"zone":20,"hp":["41524","0"],"boss_hp":["415240","0"],"reward":["2768","0"],"boss_reward":["276820","0"]}' zone 20
rejects zone
rejects zone 0
rejects zone 12x
rejects zone 1 2

expect '["50","0"]' price --base 50 --level 0
expect '["90","0"]' price --base 50 --level 9
expect '["1000","0"]' price --base 1e3 --level 0
expect '["2419700","0"]' price --base 1234567 --level 0 --k 11
rejects price --base 50
rejects price --base fifty --level 1
rejects price --base 50 --level -1
rejects price --base 50 --level 1 --k 0
rejects price --base 50 --level 1 --color red

expect '["7","0"]' dps --base 999 --level 7 --tapping
expect '["11","0"]' dps --base 6 --level 11 --tapping
expect '["5","0"]' dps --base 5 --level 1
rejects dps --level 3
rejects dps --base 5e --level 3

expect 0 prestige 50
expect 220 prestige 51
expect 358 prestige 55
expect 582 prestige 60
rejects prestige
rejects prestige abc

# The curve: one CSV row per zone, a PNG image, the table on stdout without --csv.
if "$exe" curve --zones 1-60 --csv "$scratch/curve.csv" --png "$scratch/curve.png" 2>"$scratch/err" &&
   [[ $(wc -l <"$scratch/curve.csv") -eq 61 ]] &&
   head -1 "$scratch/curve.csv" | grep -q '^zone,hp,boss_hp,reward,boss_reward,earned,best_hero' &&
   grep -q '^20,41524,415240,2768,276820,' "$scratch/curve.csv" &&
   [[ $(head -c 8 "$scratch/curve.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL: curve --zones 1-60 --csv --png: $(cat "$scratch/err")"
fi
if [[ $("$exe" curve --zones 5-9 | wc -l) -eq 6 ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: curve table"; fi
# With a picture the table stays off stdout unless asked for.
# --png says what it wrote (as --screenshot does) instead of printing the table;
# with --table the table alone goes to stdout.
if [[ $("$exe" curve --zones 5-9 --png "$scratch/p.png") == "wrote $scratch/p.png (zones 5 to 9)" && -s "$scratch/p.png" &&
      $("$exe" curve --zones 5-9 --png "$scratch/p.png" --table 2>/dev/null | wc -l) -eq 6 ]]; then passed=$((passed + 1))
else failed=$((failed + 1)); echo "FAIL: curve --png printed the table unasked or did not say what it wrote, or --table did not"; fi
rejects curve --zones 9-5
# 1-5001 names 5001 zones, one past the limit the help states.
rejects curve --zones 1-5001
rejects curve --zones many
rejects curve
if "$exe" curve --zones 1-3 --database "$scratch/missing.sqlite" >/dev/null 2>&1; then
    failed=$((failed + 1)); echo "FAIL: curve on a missing database succeeded"
else
    passed=$((passed + 1))
fi

for tool in zone price dps prestige curve; do
    if "$exe" "$tool" --help | grep -q "usage: tapbattle $tool"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $tool --help"; fi
done

echo "economy-tools: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
