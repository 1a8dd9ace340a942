#!/bin/bash
# Runs the round-trip benchmark on a private daemon and ends everything it
# started, by the pids it knows (tests/own_processes.sh), and nothing else.
# usage: run_bench.sh BUILD_DIR [multihost | hosts [N]]
#   multihost  the round trips with the peer on a second host of the bed
#   hosts [N]  spawn and multicast across the N hosts (64 by default) of a bed,
#              over ssh where sshd can serve (VEXA_BED_NO_SSH set: the namespace shell)
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export VEXA_BUILD_DIR="$build" VEXA_MEX_DIR="$build/mex"
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
export PVM_VMID="vexa_bench_$$_$RANDOM"      # fresh, never the user's own
. "$here/../tests/own_processes.sh"
if [ "${2:-}" = hosts ]; then
    n=${3:-64}
    bed=$(mktemp -d /var/tmp/vexa_bed.XXXXXX)
    trap '"$here/../tests/multihost/bed.sh" down "$bed"; rmdir "$bed"' EXIT
    "$here/../tests/multihost/bed.sh" up "$bed" "$n" "$(dirname "$here")" "$build" || { echo "no multi-host bed here (needs root)"; exit 1; }
    export VEXA_BED="$bed" VEXA_BED_HOSTS="$n" PVM_RSH="$here/../tests/multihost/rsh.sh" VEXA_BED_SHELL=namespaces
    export TEMP=/tmp TMP=/tmp TMPDIR=/tmp
    if [ -z "${VEXA_BED_NO_SSH:-}" ] && "$here/../tests/multihost/bed.sh" ssh "$bed" 2>/dev/null; then
        PVM_RSH="$bed/ssh.sh" VEXA_BED_SHELL=ssh
    fi
    "$here/../tests/multihost/rsh.sh" vxh1 "cd /tmp && octave-cli --norc --no-window-system -q '$here/hosts_bench.m' </dev/null 2>/dev/null"
    exit 0
fi
if [ "${2:-}" = multihost ]; then
    # Across two hosts of the namespace bed: the master on vxh1, the peer on vxh2.
    bed=$(mktemp -d /var/tmp/vexa_bed.XXXXXX)
    trap '"$here/../tests/multihost/bed.sh" down "$bed"; rmdir "$bed"' EXIT
    "$here/../tests/multihost/bed.sh" up "$bed" 2 "$(dirname "$here")" "$build" || { echo "no multi-host bed here (needs root)"; exit 1; }
    export VEXA_BED="$bed" PVM_RSH="$here/../tests/multihost/rsh.sh" VEXA_BENCH_WHERE=vxh2 TEMP=/tmp TMP=/tmp TMPDIR=/tmp
    # Over ssh, as a cluster runs, where sshd can serve; else the namespace shell.
    if "$here/../tests/multihost/bed.sh" ssh "$bed" 2>/dev/null; then PVM_RSH="$bed/ssh.sh"; fi
    echo "remote shell: $PVM_RSH"
    "$here/../tests/multihost/rsh.sh" vxh1 "cd /tmp && octave-cli --norc --no-window-system -q '$here/roundtrip.m' </dev/null 2>/dev/null"
    exit 0
fi
work=$(mktemp -d /tmp/vexa_bench.XXXXXX)
export TEMP="$work" TMP="$work" TMPDIR="$work"
uid=$(id -u)
daemon=""
# This script's descendants, its daemon and the daemon's tasks: ended however
# the run ends.
cleanup() {
    own_end $$ $daemon $(own_daemon "/tmp/pvmd.$uid.$PVM_VMID" $$)
    [ -n "$daemon" ] && rm -f "$(printf '/tmp/pvmtmp%06d.0' "$daemon")"
    rm -rf "$work" "/tmp/pvml.$uid.$PVM_VMID" "/tmp/pvmd.$uid.$PVM_VMID"
}
trap cleanup EXIT
"$PVM_ROOT/lib/pvmd" </dev/null >"$work/pvmd.out" 2>&1 &
daemon=$!
for _ in $(seq 100); do [ -s "/tmp/pvmd.$uid.$PVM_VMID" ] && break; sleep 0.1; done
cd "$work"
octave-cli --norc --no-window-system -q "$here/roundtrip.m" </dev/null 2>/dev/null
octave-cli --norc --no-window-system -q "$here/map_bench.m" </dev/null 2>/dev/null
octave-cli --norc --no-window-system -q "$here/durable_bench.m" </dev/null 2>/dev/null
# The SPMD rows, beside OpenMPI's collectives when mpicc and mpirun are there.
if command -v mpicc >/dev/null && command -v mpirun >/dev/null && mpicc -O2 -o "$work/mpi_collectives" "$here/mpi_collectives.c" 2>/dev/null; then
    root_ok=""
    [ "$(id -u)" = 0 ] && root_ok="--allow-run-as-root"
    printf '#!/bin/bash\nexec mpirun %s --oversubscribe --bind-to none -np "$1" "%s"\n' "$root_ok" "$work/mpi_collectives" > "$work/mpi_collectives_np"
    chmod +x "$work/mpi_collectives_np"
    export VEXA_MPI_BENCH="$work/mpi_collectives_np"
fi
octave-cli --norc --no-window-system -q "$here/spmd_bench.m" </dev/null 2>/dev/null
# octave-parallel's psend/precv beside them, when the package is there.
[ -x /usr/libexec/octave-pserver ] && "$here/psend_bench.sh"
# The halt ends the console too (SIGTERM): in a subshell, whose report of it goes nowhere.
(echo halt | pvm) >/dev/null 2>&1
sleep 0.5
