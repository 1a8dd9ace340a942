#!/bin/bash
# Runs one Octave test script against the built modules, in a virtual machine
# of its own: a private PVM_VMID and temporary directory, and (with --daemon)
# a pvmd started for it. Everything started under that VMID is ended afterwards.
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

# Every process carrying this run's PVM_VMID: the daemon, its tasks, child Octaves.
run_pids() {
    local p
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" = "$$" ] && continue
        if { tr '\0' '\n' < "$p/environ"; } 2>/dev/null | grep -qx "PVM_VMID=$PVM_VMID"; then
            echo "${p#/proc/}"
        fi
    done
}

cleanup() {
    local pids p sockets=""
    pids=$(run_pids)
    # A daemon killed here cannot remove its socket, /tmp/pvmtmp<pid>.0.
    for p in $pids; do
        [ "$(cat /proc/$p/comm 2>/dev/null)" = pvmd ] && sockets="$sockets $(printf '/tmp/pvmtmp%06d.0' "$p")"
    done
    [ -n "$pids" ] && kill -TERM $pids 2>/dev/null && sleep 0.3
    pids=$(run_pids)
    [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
    rm -f "/tmp/pvmd.$uid.$PVM_VMID" "/tmp/pvml.$uid.$PVM_VMID" $sockets
    # A task killed during the run (a test's killed worker) cannot remove the
    # sockets of its direct routes, /tmp/pvmtmp<pid>.<n>: those made since the
    # run began whose process is gone go here.
    local f q
    for f in $(find /tmp -maxdepth 1 -name 'pvmtmp*' -newer "$mark" 2>/dev/null); do
        q=${f#/tmp/pvmtmp}; q=$((10#${q%%.*}))
        [ -d "/proc/$q" ] || rm -f "$f"
    done
    rm -rf "$work" "$log" "$mark"
}
trap cleanup EXIT

if [ $daemon = 1 ]; then
    "$PVM_ROOT/lib/pvmd" </dev/null >"$work/pvmd.out" 2>&1 &
    for _ in $(seq 100); do
        [ -s "/tmp/pvmd.$uid.$PVM_VMID" ] && break
        sleep 0.1
    done
    if [ ! -s "/tmp/pvmd.$uid.$PVM_VMID" ]; then
        echo "could not start pvmd"; cat "$work/pvmd.out"; exit 1
    fi
fi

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
