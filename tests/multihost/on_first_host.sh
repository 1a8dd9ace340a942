#!/bin/bash
# Runs a test script in Octave on the bed's first host (15 minutes at most),
# with the test helpers and the modules on the path, and fails unless the
# script reached its closing count. The caller exports the bed's settings.
#   on_first_host.sh SCRIPT.m LOG
script=$1 log=$2
here=$(cd "$(dirname "$0")" && pwd)
timeout -k 10 900 "$here/rsh.sh" vxh1 "cd /tmp && '$VEXA_OCTAVE' --norc --no-window-system -q --eval \"addpath('$VEXA_TEST_DIR/lib', '$VEXA_MEX_DIR'); run('$script');\" </dev/null" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if ! grep -Eq '^[0-9]+ passed, 0 failed$' "$log"; then
    echo "FAIL the script did not reach its closing count"
    [ $rc = 0 ] && rc=1
fi
exit $rc
