#!/bin/bash
# Runs one Octave test script against the built modules, in a virtual machine
# of its own: a private PVM_VMID and temporary directory, and (with --daemon)
# a pvmd started for it. Everything the run started is ended afterwards, by
# the pids it knows: never a process for the PVM_VMID or name it carries.
# usage: run_test.sh [--daemon] BUILD_DIR SCRIPT.m
set -u
daemon=0
if [ "$1" = "--daemon" ]; then daemon=1; shift; fi
build_dir=$(cd "$1" && pwd); script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
tests_dir=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$script" .m)

export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
[ "$(id -u)" = 0 ] && export PVM_ALLOW_ROOT=1
export PVM_VMID="vexa_${name}_$$_$RANDOM"
work=$(mktemp -d "/tmp/vexa_${name}.XXXXXX")
log=$(mktemp "/tmp/vexa_${name}_log.XXXXXX")
mark=$(mktemp "/tmp/vexa_${name}_mark.XXXXXX")   # when the run began
export TEMP="$work" TMP="$work" TMPDIR="$work"
export VEXA_MEX_DIR="$build_dir/mex" VEXA_TEST_DIR="$tests_dir" VEXA_BUILD_DIR="$build_dir"
export VEXA_OCTAVE="${VEXA_OCTAVE:-$(command -v octave-cli)}"
uid=$(id -u)

. "$tests_dir/own_processes.sh"
seen=$(mktemp "/tmp/vexa_${name}_pids.XXXXXX")   # the run's processes and their sockets
daemon_pid=""

# The run's processes: this script's descendants (the Octave, its child
# Octaves, the daemon started here and its tasks) and the daemon the run's
# address file names (a daemon the script under test started is detached).
run_roots() {
    echo $$ $daemon_pid $(own_daemon "/tmp/pvmd.$uid.$PVM_VMID" $$)
}

# The run's processes are noted as they come, each with its start time: a
# task whose daemon a test killed lives on outside the tree, and is still
# ended by that note. A killed task leaves the sockets of its direct routes,
# /tmp/pvmtmp<pid>.<n>, and a killed daemon its /tmp/pvmtmp<pid>.0, at names
# any process of that pid may use once it is gone (pids come round again
# quickly): those seen while a process of the run held the pid, and only
# those, are removed at the end.
note_processes() {
    trap - EXIT      # a job of this shell would run its clean-up when it ends
    while :; do
        note_run
        sleep 0.5
    done
}

# Into $seen: "PID:START" of each process of the run not noted yet, and
# "PID:START FILE" for each socket at its name.
declare -A noted=()
note_run() {
    local entry f
    for entry in $(own_tree $(run_roots)); do
        [ -z "${noted[$entry]:-}" ] && noted[$entry]=1 && echo "$entry"
        printf -v f '/tmp/pvmtmp%06d.' "${entry%:*}"
        for f in "$f"*; do
            [ -e "$f" ] && [ -z "${noted[$entry $f]:-}" ] && noted[$entry $f]=1 && echo "$entry $f"
        done
    done >> "$seen"
}

cleanup() {
    [ -n "${noter:-}" ] && kill "$noter" 2>/dev/null && wait "$noter" 2>/dev/null
    note_run
    local entry f
    own_end $(run_roots) $(own_alive $(cut -d' ' -f1 "$seen" | sort -u) | cut -d: -f1)
    rm -f "/tmp/pvmd.$uid.$PVM_VMID" "/tmp/pvml.$uid.$PVM_VMID"
    # A file whose pid runs again is left: that process may be another's.
    while read -r entry f; do
        [ -n "$f" ] && [ -e "$f" ] && [ ! -L "$f" ] && [ -O "$f" ] && [ "$f" -nt "$mark" ] || continue
        own_stat "${entry%:*}" && [ "$own_state" != Z ] && continue
        rm -f "$f"
    done < <(sort -u "$seen")
    rm -rf "$work" "$log" "$mark" "$seen"
}
trap cleanup EXIT

if [ $daemon = 1 ]; then
    "$PVM_ROOT/lib/pvmd" </dev/null >"$work/pvmd.out" 2>&1 &
    daemon_pid=$!
    for _ in $(seq 100); do
        [ -s "/tmp/pvmd.$uid.$PVM_VMID" ] && break
        sleep 0.1
    done
    if [ ! -s "/tmp/pvmd.$uid.$PVM_VMID" ]; then
        echo "could not start pvmd"; cat "$work/pvmd.out"; exit 1
    fi
fi

note_processes </dev/null >/dev/null 2>&1 &
noter=$!

cd "$work"
timeout -k 10 "${VEXA_TEST_TIMEOUT:-600}" "$VEXA_OCTAVE" --norc --no-window-system -q \
    --eval "crash_dumps_octave_core(false); addpath('$tests_dir/lib', '$build_dir/mex'); run('$script');" </dev/null 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
[ $rc = 124 ] && echo "test timed out"
# A script that stops early must not pass: it has to reach its closing count.
if ! grep -Eq '^[0-9]+ passed, 0 failed$' "$log"; then
    echo "FAIL the script did not reach its closing count"
    [ $rc = 0 ] && rc=1
fi
leftover=$(ls "$work" | grep -v '^pvmd.out$' || true)
if [ -n "$leftover" ]; then
    echo "FAIL temporary files left behind: $leftover"
    [ $rc = 0 ] && rc=1
fi
exit $rc
