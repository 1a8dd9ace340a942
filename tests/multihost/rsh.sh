#!/bin/bash
# The test bed's remote shell (PVM_RSH): runs a command on one of the bed's
# hosts by entering that host's network, host-name and mount namespaces, as
# rsh or ssh would run it on another machine.
#   rsh.sh HOST [-l USER] [-n] COMMAND...
host=$1; shift
while [ $# -gt 0 ]; do
    case "$1" in
        -l) shift 2 ;;
        -n) shift ;;
        *) break ;;
    esac
done
pidfile="$VEXA_BED/$host.pid"
# A host's name names a file of the bed: nothing but a plain name may.
case "$host" in ""|[!A-Za-z0-9]*|*[!A-Za-z0-9._-]*) pidfile="" ;; esac
if [ -z "$pidfile" ] || [ ! -s "$pidfile" ]; then
    echo "rsh.sh: no host $host in the test bed" >&2
    exit 1
fi
exec nsenter -t "$(cat "$pidfile")" -n -u -m -- /bin/sh -c "$*"
