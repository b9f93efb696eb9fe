#!/usr/bin/env bash
# tapbattle calc: each case runs the real executable and compares its one line
# of output (or its exit status 2 and a message for a bad operand).
set -uo pipefail
exe=${TAPBATTLE:?TAPBATTLE must name the tapbattle executable}
passed=0 failed=0

# expect OUTPUT ARGS...: exit 0 and exactly OUTPUT on stdout.
expect() {
    local want=$1; shift
    local got rc
    got=$("$exe" calc "$@" 2>/dev/null); rc=$?
    if [[ $rc -eq 0 && "$got" == "$want" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: calc $* -> '$got' (exit $rc), want '$want'"
    fi
}

# rejects ARGS...: exit 2, nothing on stdout, a message on stderr.
rejects() {
    local out err rc
    err=$(mktemp)
    out=$("$exe" calc "$@" 2>"$err"); rc=$?
    if [[ $rc -eq 2 && -z "$out" && -s "$err" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: calc $* -> '$out' (exit $rc), want exit 2 with a message"
    fi
    rm -f "$err"
}

hundred_digits="1$(printf '0%.0s' {1..98})5"

# Sums and differences
expect '["1000","0"]'           add 999 1
expect '["5","200"]'            add 5e200 3
expect '["5","200"]'            add '["5","200"]' 7e100
expect "[\"$hundred_digits\",\"0\"]" add "1$(printf '0%.0s' {1..99})" 5
expect '["15005","0"]'          add 15e3 5
expect '["0","0"]'              add '[]' 7
expect '["0","0"]'              add '["1","2","3"]' 5
expect '["2","200"]'            sub 3e200 5e200
expect '["150","0"]'            sub 100 250
expect '["1","150"]'            sub 7e150 7e150
expect '["0","0"]'              sub 7 7
# Products
expect '["1","2"]'              mul 5e1 3
expect '["5350","0"]'           mul 50 107
expect '["500","000001"]'       mul 50 100e000000
expect '["553","7"]'            mul 123e4 45e2
# Quotients
expect '["5","1"]'              div 500e000001 100
expect '["123","0"]'            div 12345 100
expect '["50","0"]'             div 5e3 100
expect '["810000007290000066","0"]' div 1e40 12345678901234567890123
# A divisor whose exponent is far larger, past 64 bits: the quotient is 0.
expect '["0","0"]'              div 1e1000000000000000000 1e2000000000000000000
expect '["0","0"]'              div 5 1e9999999999999999999
expect '["5","1"]'              divint 500e000001 100
expect '["50","0"]'             divint 5e3 100
expect '["0","0"]'              divint 5 -3
expect '["1","0"]'              divint 9223372036854775807 9223372036854775807
# Comparisons, percentages, zero tests
expect false                    lt 95 9e1
expect true                     lt 12e2 1234
expect false                    lt 15e3 15000
expect 25                       pct 30 120
expect 100                      pct 120 120
expect 100                      pct 5 0
expect 33                       pct 1e100 3e100
expect true                     zero '[]'
expect true                     zero 0e0
expect false                    zero 0e5
# Expansion and labels
expect 15000                    expand 15e3
expect 15000                    expand '["15","3"]'
expect 0                        abbr 0
expect 999                      abbr 999
expect 500                      abbr 5e2
expect 1.00K                    abbr 1000
expect 12.34K                   abbr 12345
expect 123.45K                  abbr 123456
expect 999.99K                  abbr 999999
expect 1.23M                    abbr 1234567
expect 5.00K                    abbr 5e3
expect 1.00q                    abbr 1e15
expect 9.99v                    abbr "$(printf '9%.0s' {1..64})"
expect 999.99v                  abbr "$(printf '9%.0s' {1..66})"
expect 9.99e67                  abbr "$(printf '9%.0s' {1..67})"
expect 120.00e102               abbr 12e100
expect 5e3                      abbr 5e3 0
expect 12.00K                   abbr 12 000003
# Bad usage and bad operands
rejects
rejects add 5
rejects add 5 6 7
rejects frobnicate 1 2
rejects add 1x 5
rejects add '' 5
rejects add 5e 5
rejects add 1e2e3 5
rejects add '["5",7]' 5
rejects add '["5"' 5
rejects add -5 5
rejects divint 5 9223372036854775808
rejects divint 5 1.5
# Division by zero is a bad operand (the game's own division gives 0).
rejects div 1 0
rejects div 5 0e7
rejects divint 5 0
rejects abbr 5 x

help=$("$exe" calc --help); rc=$?
if [[ $rc -eq 0 && "$help" == *"pct A B"* && "$help" == *divint* ]]; then
    passed=$((passed + 1))
else
    failed=$((failed + 1)); echo "FAIL: calc --help (exit $rc)"
fi

echo "calc: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
