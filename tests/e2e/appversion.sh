#!/usr/bin/env bash
# tapbattle appversion: the numeric version of a text, and its usage errors.
set -u
fail=0
check() {  # TEXT EXPECTED
    local got
    got=$("$TAPBATTLE" appversion "$1")
    if [ "$got" != "$2" ]; then
        echo "appversion '$1': expected $2, got '$got'"
        fail=1
    fi
}
check 1.2.3 10203
check 1.10 11000
check 2 20000
check 0.1 100
check 1.0.0 10000
check 1.2.10 10210
check 12.1 120100
check 1.2.3.4 10203
check 1.2-beta 10200

for bad in "" "1.0 2.0"; do
    # shellcheck disable=SC2086
    if "$TAPBATTLE" appversion $bad >/dev/null 2>&1; then
        echo "appversion with arguments '$bad' should fail"
        fail=1
    else
        status=$?
        [ "$status" = 2 ] || { echo "appversion '$bad': exit $status, expected 2"; fail=1; }
    fi
done
# A text that is no version is a bad argument, not version 0.
for bad in foo "" v1.2 .5; do
    "$TAPBATTLE" appversion "$bad" >/dev/null 2>&1
    status=$?
    [ "$status" = 2 ] || { echo "appversion '$bad': exit $status, expected 2"; fail=1; }
done
"$TAPBATTLE" appversion --help | grep -q "usage: tapbattle appversion" || { echo "no --help"; fail=1; }

[ $fail = 0 ] && echo "appversion: all checks passed"
exit $fail
