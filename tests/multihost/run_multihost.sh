#!/bin/bash
# Runs an Octave test script on the first host of a bed (bed.sh) of
# VEXA_BED_HOSTS hosts (default 8), with a real sshd in every host and ssh as
# PVM's remote shell, the last host refusing logins; where sshd cannot run,
# (or with VEXA_BED_NO_SSH set) with the namespace shell (rsh.sh), and the
# run says which. Without root or
# network namespaces the script is skipped (exit 77), never passed.
#   run_multihost.sh BUILD_DIR SCRIPT.m
set -u
build_dir=$(cd "$1" && pwd); script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd); tests_dir=$(dirname "$here")
if [ "$(id -u)" != 0 ] || ! command -v nsenter >/dev/null || ! ip netns add "vxprobe$$" 2>/dev/null; then
    echo "SKIP: the multi-host bed needs root and network namespaces"
    exit 77
fi
ip netns del "vxprobe$$"
bed=$(mktemp -d /var/tmp/vexa_bed.XXXXXX)
log=$(mktemp /var/tmp/vexa_multihost_log.XXXXXX)
# rmdir, never rm -r: the bed's directory only ever holds its own files.
trap '"$here/bed.sh" down "$bed"; rmdir "$bed"; rm -f "$log"' EXIT
nhost=${VEXA_BED_HOSTS:-8}
if ! "$here/bed.sh" up "$bed" "$nhost" "$(dirname "$tests_dir")" "$build_dir"; then
    echo "SKIP: the multi-host bed could not be made here"
    exit 77
fi
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3} PVM_ALLOW_ROOT=1
if [ -z "${VEXA_BED_NO_SSH:-}" ] && "$here/bed.sh" ssh "$bed" "vxh$nhost" 2>"$log"; then
    export PVM_RSH="$bed/ssh.sh" VEXA_BED_SHELL=ssh
else
    echo "sshd could not serve here ($(head -c 200 "$log")): the namespace shell stands in"
    export PVM_RSH="$here/rsh.sh" VEXA_BED_SHELL=namespaces
fi
echo "remote shell: $VEXA_BED_SHELL, $nhost hosts"
export VEXA_BED="$bed" VEXA_BED_HOSTS="$nhost"
export PVM_VMID="vexa_multihost_$$_$RANDOM" VEXA_MEX_DIR="$build_dir/mex" VEXA_TEST_DIR="$tests_dir"
export VEXA_BUILD_DIR="$build_dir" VEXA_OCTAVE="$(command -v octave-cli)" TEMP=/tmp TMP=/tmp TMPDIR=/tmp
"$here/on_first_host.sh" "$script" "$log"
