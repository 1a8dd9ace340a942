#!/bin/bash
# Runs the round-trip benchmark on a private daemon and ends everything it started.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export VEXA_BUILD_DIR="$build" VEXA_MEX_DIR="$build/mex"
export PVM_VMID="vexa_bench_$$"
work=$(mktemp -d /tmp/vexa_bench.XXXXXX)
export TEMP="$work" TMP="$work" TMPDIR="$work"
uid=$(id -u)
"$PVM_ROOT/lib/pvmd" </dev/null >"$work/pvmd.out" 2>&1 &
daemon=$!
disown "$daemon"
for _ in $(seq 100); do [ -s "/tmp/pvmd.$uid.$PVM_VMID" ] && break; sleep 0.1; done
cd "$work"
octave-cli --norc --no-window-system -q "$here/roundtrip.m" </dev/null 2>/dev/null
echo halt | pvm >/dev/null 2>&1
sleep 0.5
kill "$daemon" 2>/dev/null
rm -rf "$work" "/tmp/pvml.$uid.$PVM_VMID" "/tmp/pvmd.$uid.$PVM_VMID"
