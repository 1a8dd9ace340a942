#!/bin/bash
# Runs an Octave test script on the first host of a bed (bed.sh) of
# VEXA_BED_HOSTS hosts (default 4) that is a SLURM cluster (slurm_bed.sh):
# slurmctld on vxh1, a slurmd on every host, no ssh between them. SLURM and
# munge are installed here when missing, as the tests need them. Without
# root or network namespaces the script is skipped (exit 77), never passed.
#   run_slurm.sh BUILD_DIR SCRIPT.m
set -u
build_dir=$(cd "$1" && pwd); script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd); tests_dir=$(dirname "$here"); root=$(dirname "$tests_dir")
if [ "$(id -u)" != 0 ] || ! command -v nsenter >/dev/null || ! ip netns add "vxprobe$$" 2>/dev/null; then
    echo "SKIP: the SLURM bed needs root and network namespaces"
    exit 77
fi
ip netns del "vxprobe$$"
if [ ! -x /usr/sbin/slurmd ] || [ ! -x /usr/sbin/munged ]; then
    echo "installing slurm-wlm and munge for the SLURM bed"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        slurm-wlm munge >/dev/null || { echo "FAIL slurm-wlm and munge could not be installed"; exit 1; }
fi
bed=$(mktemp -d /var/tmp/vexa_bed.XXXXXX)
log=$(mktemp /var/tmp/vexa_slurm_log.XXXXXX)
# rmdir, never rm -r: the bed's directory only ever holds its own files.
trap '"$here/slurm_bed.sh" down "$bed"; "$here/bed.sh" down "$bed"; rmdir "$bed"; rm -f "$log"' EXIT
nhost=${VEXA_BED_HOSTS:-4}
if ! "$here/bed.sh" up "$bed" "$nhost" "$root" "$build_dir"; then
    echo "SKIP: the multi-host bed could not be made here"
    exit 77
fi
if ! "$here/slurm_bed.sh" up "$bed" 2 2>"$log"; then
    cat "$log"
    echo "FAIL SLURM did not come up in the bed"
    exit 1
fi
echo "SLURM: slurmctld on vxh1, $nhost nodes of 2 CPUs"
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3} PVM_ALLOW_ROOT=1 SLURM_CONF="$bed/slurm.conf"
export VEXA_BED="$bed" VEXA_BED_HOSTS="$nhost" VEXA_ROOT="$root"
export PVM_VMID="vexa_slurm_$$_$RANDOM" VEXA_MEX_DIR="$build_dir/mex" VEXA_TEST_DIR="$tests_dir"
export VEXA_BUILD_DIR="$build_dir" VEXA_OCTAVE="$(command -v octave-cli)" TEMP=/tmp TMP=/tmp TMPDIR=/tmp
unset PVM_RSH
"$here/on_first_host.sh" "$script" "$log"
