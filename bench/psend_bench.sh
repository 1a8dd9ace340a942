#!/bin/bash
# octave-parallel's psend/precv round trips (psend_roundtrip.m), for the
# comparison rows of run_bench.sh. Its server refuses to run as root, so as
# root it runs as nobody. The server writes its pid file and error logs at
# names every server on this host shares (/tmp/.octave-<host>.pid,
# /tmp/octave_error-<host>*): only this run's server is ended, and only its
# files are removed.
#   psend_bench.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/own_processes.sh"
pidfile="/tmp/.octave-$(hostname).pid"
if [ -e "$pidfile" ]; then
    echo "(psend/precv skipped: another server runs here, $pidfile)"
    exit 0
fi
home=$(mktemp -d /tmp/vexa_psend.XXXXXX)
since=$(mktemp /tmp/vexa_psend_mark.XXXXXX)
trap 'rm -rf "$home" "$since"' EXIT
as="" owner=$(id -u)
if [ "$owner" = 0 ]; then
    chown nobody: "$home"
    as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    owner=$(id -u nobody)
fi
# In a session of its own (a job of this script leads no process group, so
# setsid makes the session there: its pid is the session's id). The server
# detaches from the Octave that starts it but stays in that session, and is
# ended as its member.
(cd "$home" && HOME="$home" exec setsid $as octave-cli --norc --no-window-system -q "$here/psend_roundtrip.m" </dev/null 2>/dev/null) &
session=$!
wait "$session"
servers=$(own_session_members "$session")
held=""
[ -f "$pidfile" ] && [ ! -L "$pidfile" ] && held=$(cat "$pidfile" 2>/dev/null)
own_end $servers
# While this run's server held the pid file no other could start here: the
# error logs made since it began are its own.
case " $(echo $servers) " in
    *" ${held:-none} "*)
        rm -f "$pidfile"
        find /tmp -maxdepth 1 -name "octave_error-$(hostname)*" -user "$owner" -newer "$since" -type f -delete 2>/dev/null ;;
esac
exit 0
