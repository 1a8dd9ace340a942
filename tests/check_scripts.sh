#!/bin/bash
# The repository's scripts end what they started and nothing else: a
# process of the user's that carries the same PVM_VMID, a reader of their
# output, a daemon of the user's own virtual machine all live on.
#   check_scripts.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd); root=$(dirname "$here")
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
[ "$(id -u)" = 0 ] && export PVM_ALLOW_ROOT=1
uid=$(id -u)
passed=0 failed=0
check() {
    if [ "$1" = 0 ]; then echo "ok $2"; passed=$((passed + 1)); else echo "FAIL $2"; failed=$((failed + 1)); fi
}
# Running, not a zombie (an orphan's zombie may wait long for its reaper).
alive() { local s; s=$(cat "/proc/$1/stat" 2>/dev/null) && [ "$(set -- ${s##*) }; echo "$1")" != Z ]; }
dir=$(mktemp -d /tmp/vexa_check_scripts.XXXXXX)
mine="" daemon=""   # pids this test started and ends itself
cleanup() {
    # The daemon removes its socket and address file on SIGTERM.
    [ -n "$daemon" ] && { kill -TERM "$daemon"; wait "$daemon"; } 2>/dev/null
    [ -n "$mine" ] && { kill -KILL $mine; wait $mine; } 2>/dev/null
    rm -f "/tmp/pvmd.$uid.$vmid" "/tmp/pvml.$uid.$vmid" "${foreign_socket:-}" "$dir"/*
    rmdir "$dir"
}
trap cleanup EXIT

# The user's own session: a virtual machine of theirs under the PVM_VMID
# they exported, and an unrelated process carrying the same value.
vmid="vexa_user_$$_$RANDOM"
export PVM_VMID=$vmid
(cd "$dir" && exec sleep 600) & sleeper=$!
"$PVM_ROOT/lib/pvmd" </dev/null >/dev/null 2>&1 & daemon=$!
mine=$sleeper
for _ in $(seq 100); do [ -s "/tmp/pvmd.$uid.$vmid" ] && break; sleep 0.1; done
check "$([ -s "/tmp/pvmd.$uid.$vmid" ]; echo $?)" "the user's daemon runs under the exported PVM_VMID"

# ./run main: the example on a virtual machine of its own, read through a pipe.
VEXA_BUILD="$build" VEXA_PREBUILT=1 "$root/run" main 2, 4 2>"$dir/err" | cat > "$dir/log"
status=("${PIPESTATUS[@]}")
check "${status[0]}" "./run main succeeds (status ${status[0]})"
check "${status[1]}" "the reader of its output ends normally (status ${status[1]})"
check "$(tail -1 "$dir/log" | grep -qx 'halted the virtual machine'; echo $?)" "the output is whole, its last line there"
check "$(alive "$sleeper"; echo $?)" "an unrelated process with the same PVM_VMID lives on"
check "$(alive "$daemon" && [ -s "/tmp/pvmd.$uid.$vmid" ]; echo $?)" "the user's daemon was neither joined nor halted"

# tests/run_test.sh: a script that starts a daemon and a task, kills the
# daemon, starts another daemon and task and leaves them running, and a
# process outside the run's tree that carries the run's PVM_VMID. The run
# ends its daemon and both tasks, by the pids it knows, and leaves the
# other one alone. Of two sockets of PVM's form whose processes
# ended meanwhile (as a killed task leaves its routes'), it removes the one
# its own process made, not the other.
cat > "$dir/leaves_running.m" <<'M'
vexa_start();
[n1, tid] = vexa(300, '/bin/sleep', '600', 0, '', 1);
% The first daemon killed outright: its task lives on outside the run's
% tree, its socket stays. A second daemon and task are left running.
address = sprintf('/tmp/pvmd.%d.%s', getuid(), getenv('PVM_VMID'));
first = str2double(regexp(fileread(address), 'pvmtmp(\d+)\.0', 'tokens', 'once'));
pause(1);
system(sprintf('kill -9 %d', first));
pause(0.5);
vexa_start();
[n2, tid] = vexa(300, '/bin/sleep', '600', 0, '', 1);
out = getenv('VEXA_CHECK_OUT');
system(sprintf('setsid -f sh -c ''echo $$ > %s.outsider; exec sleep 600'' </dev/null >/dev/null 2>&1', out));
% (".7x", not a route's number: the layer's own sweep of stale sockets,
% which any Octave of this user may run meanwhile, leaves them to this test.)
socket = 'f=$(printf /tmp/pvmtmp%%06d.7x $$); touch $f; echo $$ $f > %s; exec sleep %d';
system(sprintf(['sh -c ''' socket ''''], [out '.own'], 1));
% The other ends just before the run does, which leaves it no time to be
% taken for the run's.
system(sprintf(['setsid -f sh -c ''' socket ''' </dev/null >/dev/null 2>&1'], [out '.foreign'], 600));
pause(1);
[~, pid] = system(sprintf('cut -d" " -f1 %s.foreign', out));
system(['kill ' pid]);
fid = fopen(out, 'w');
fprintf(fid, '%s %d %d\n', getenv('PVM_VMID'), n1 + n2, first);
fclose(fid);
delete([getenv('TEMP') '/pvmedefconf.*']);
printf('1 passed, 0 failed\n');
M
VEXA_CHECK_OUT="$dir/out" "$here/run_test.sh" "$build" "$dir/leaves_running.m" > "$dir/test.log" 2>&1
check "$?" "run_test.sh runs the script"
read -r run_vmid tasks first_daemon < "$dir/out"
read -r outsider < "$dir/out.outsider"
[ -n "${outsider:-}" ] && mine="$mine $outsider"
left=""
for p in /proc/[0-9]*; do
    # The daemon and the spawned sleep of that run, if anything is left of them.
    case "$({ tr '\0' ' ' < "$p/cmdline"; } 2>/dev/null)" in
        *pvmd*|"/bin/sleep 600 ") grep -qz "^PVM_VMID=$run_vmid\$" "$p/environ" 2>/dev/null \
            && [ "${p#/proc/}" != "$outsider" ] && left="$left ${p#/proc/}" ;;
    esac
done
check "$([ "$tasks" = 2 ] && [ -z "$left" ]; echo $?)" \
      "the run's daemon, its task and the killed daemon's task are ended ($tasks spawned, left:${left:- none})"
check "$([ ! -e "/tmp/pvmd.$uid.$run_vmid" ] && [ ! -e "/tmp/pvml.$uid.$run_vmid" ] \
         && [ ! -e "$(printf '/tmp/pvmtmp%06d.0' "$first_daemon")" ]; echo $?)" "the run's daemon files and the killed daemon's socket are removed"
check "$(alive "$outsider"; echo $?)" "a process outside the run carrying its PVM_VMID lives on"
read -r _ own_socket < "$dir/out.own"; read -r _ foreign_socket < "$dir/out.foreign"
check "$([ -n "$own_socket" ] && [ ! -e "$own_socket" ] && [ -e "$foreign_socket" ]; echo $?)" \
      "a socket file left by the run's own process is removed, one of another's is kept ($own_socket $([ -e "$own_socket" ] && echo there) $foreign_socket $([ -e "$foreign_socket" ] && echo there))"
rm -f "$foreign_socket"

# bench/psend_bench.sh, where octave-parallel's server is there: that server
# keeps its pid file and error logs at names every server on the host
# shares. While another's holds them, the bench leaves them, and the
# process the pid file names, alone; run alone, it ends its own server and
# removes that server's files.
pidfile="/tmp/.octave-$(hostname).pid"
if [ ! -x /usr/libexec/octave-pserver ] || [ -e "$pidfile" ]; then
    echo "skip psend_bench.sh: no octave-parallel server here, or one runs"
else
    (exec sleep 600) & other=$!
    mine="$mine $other"
    owner=$(id -u); [ "$owner" = 0 ] && owner=nobody
    echo "$other" > "$pidfile"
    errlog=$(mktemp "/tmp/octave_error-$(hostname).XXXXXX")
    chown "$owner" "$pidfile" "$errlog"
    out=$("$root/bench/psend_bench.sh" 2>&1)
    check "$(alive "$other" && [ -e "$pidfile" ] && [ -e "$errlog" ] && grep -q skipped <<<"$out"; echo $?)" \
          "psend_bench.sh leaves another server's process, pid file and log alone"
    rm -f "$pidfile" "$errlog"
    : > "$dir/mark"
    out=$("$root/bench/psend_bench.sh" 2>&1)
    servers=""
    for p in /proc/[0-9]*; do
        [ "$({ cat "$p/comm"; } 2>/dev/null)" = octave-pserver ] && [ "$p" -nt "$dir/mark" ] && alive "${p#/proc/}" \
            && servers="$servers ${p#/proc/}"
    done
    logs=$(find /tmp -maxdepth 1 -name "octave_error-$(hostname)*" -newer "$dir/mark" 2>/dev/null)
    check "$(grep -q 'psend/precv, 1 doubles' <<<"$out" && [ -z "$servers" ] && [ ! -e "$pidfile" ] && [ -z "$logs" ]; echo $?)" \
          "psend_bench.sh ends its own server and removes its files (left:${servers:- no server} ${logs:-no log})"
fi

echo "$passed passed, $failed failed"
[ $failed = 0 ]
