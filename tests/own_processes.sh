# Ending what a script of this repository started, and nothing else: the
# processes it names (pids it recorded) and their descendants, found through
# the parent links of /proc/*/stat. Another process that happens to carry
# the same PVM_VMID, command name or working directory is never touched.
# Sourced by run, bench/run_bench.sh and tests/run_test.sh; bash only, and
# safe under set -eu (nothing here fails when a process ends meanwhile).

# The state, parent, session and start time (clock ticks since boot) of
# process $1 into own_state, own_parent, own_session and own_start, from
# /proc/$1/stat (the command name may hold spaces and parentheses: the
# fields are read after its last ")"). No subshell: the walks below must
# start no process of their own.
own_stat() {
    local line rest
    { read -r line < "/proc/$1/stat"; } 2>/dev/null || return 1
    rest=${line##*) }
    set -- $rest
    own_state=$1 own_parent=$2 own_session=$4 own_start=${20}
}

# "PID:START" of each given pid that runs and of all its descendants. This
# script ($$) may be given for its descendants: it is walked through, never
# named; the walk's own subshell is neither. Builtins only, so that the walk
# starts no process of its own that it would then find.
own_tree() {
    local -A parent=() start=() seen=()
    local p pid queue="" q
    for p in /proc/[0-9]*; do
        pid=${p#/proc/}
        own_stat "$pid" || continue
        parent[$pid]=$own_parent
        start[$pid]=$own_start
    done
    seen[$BASHPID]=1
    for pid in "$@"; do
        [ -n "${start[$pid]:-}" ] && [ -z "${seen[$pid]:-}" ] && seen[$pid]=1 && queue="$queue $pid"
    done
    while [ -n "${queue// /}" ]; do
        q=$queue; queue=""
        for pid in "${!parent[@]}"; do
            [ -n "${seen[$pid]:-}" ] && continue
            case " $q " in *" ${parent[$pid]} "*) seen[$pid]=1; queue="$queue $pid" ;; esac
        done
    done
    for pid in "${!seen[@]}"; do
        [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] && [ -n "${start[$pid]:-}" ] && echo "$pid:${start[$pid]}"
    done
    return 0
}

# The processes of session $1, one that this script made with setsid for
# what it starts: a server that detaches from its parent stays in it.
own_session_members() {
    local p
    for p in /proc/[0-9]*; do
        own_stat "${p#/proc/}" && [ "$own_session" = "$1" ] && echo "${p#/proc/}"
    done
    return 0
}

# The pid of the daemon that the address file $1 (/tmp/pvmd.<uid>.<vmid> of
# a virtual machine id this script made) names by its socket,
# /tmp/pvmtmp<pid>.0, when the file is this user's own regular file and
# that pid is a pvmd that started no earlier than process $2 (this script):
# a pid left in the file by a daemon killed long ago may name another
# process by now.
own_daemon() {
    local file=$1 since address="" pid comm=""
    [ -f "$file" ] && [ ! -L "$file" ] && [ -O "$file" ] || return 1
    read -r address < "$file" || [ -n "$address" ] || return 1
    case "$address" in /tmp/pvmtmp[0-9]*.0) ;; *) return 1 ;; esac
    pid=${address#/tmp/pvmtmp}; pid=${pid%.0}
    case "$pid" in ""|*[!0-9]*) return 1 ;; esac
    pid=$((10#$pid))
    own_stat "$2" || return 1
    since=$own_start
    own_stat "$pid" || return 1
    { read -r comm < "/proc/$pid/comm"; } 2>/dev/null || return 1
    [ "$comm" = pvmd ] && [ "$own_start" -ge "$since" ] || return 1
    echo "$pid"
}

# Ends the given processes and their descendants: SIGTERM, up to two seconds
# for them to go, then SIGKILL for what is left. The tree is taken once,
# before anything is signalled (an orphan's parent link points elsewhere
# afterwards), and a pid is signalled only while it still has the start
# time it had then.
own_end() {
    local tree entry left i
    tree=$(own_tree "$@")
    [ -z "$tree" ] && return 0
    for entry in $tree; do kill -TERM "${entry%:*}" 2>/dev/null || true; done
    for i in $(seq 20); do
        left=$(own_alive $tree)
        [ -z "$left" ] && return 0
        sleep 0.1
    done
    for entry in $(own_alive $left); do kill -KILL "${entry%:*}" 2>/dev/null || true; done
    return 0
}

# Of the "PID:START" entries given, those whose process still runs with that
# start time (a zombie has ended: it only waits for its parent to reap it).
own_alive() {
    local entry
    for entry in "$@"; do
        own_stat "${entry%:*}" && [ "$own_start" = "${entry#*:}" ] && [ "$own_state" != Z ] && echo "$entry"
    done
    return 0
}
