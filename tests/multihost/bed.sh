#!/bin/bash
# A bed of test hosts on this machine: each host has its own network
# namespace (an address on a shared bridge), host name and /tmp, so that
# each runs its own pvmd exactly as a separate machine would.
#   bed.sh up DIR N [PATH...]   make hosts vxh1..vxhN, their holders' pids in DIR/<host>.pid;
#                               PATHs under /tmp (a checkout, a build) stay visible in every host
#   bed.sh down DIR             remove them again
# DIR must lie outside /tmp, which each host replaces with its own.
set -u
cmd=$1 dir=$2
tag=$(basename "$dir" | tr -cd 'a-zA-Z0-9' | tail -c 8)
switch="vxsw$tag"

up() {
    local n=$1 i
    shift
    local keep="$*"
    ip netns add "$switch" || return 1
    ip -n "$switch" link add br0 type bridge && ip -n "$switch" link set br0 up || return 1
    : > "$dir/hosts"
    echo "127.0.0.1 localhost" >> "$dir/hosts"
    for i in $(seq "$n"); do echo "10.200.0.$i vxh$i" >> "$dir/hosts"; done
    for i in $(seq "$n"); do
        local ns="vxh$i$tag"
        ip netns add "$ns" || return 1
        ip -n "$switch" link add "p$i" type veth peer name eth0 netns "$ns" || return 1
        ip -n "$switch" link set "p$i" master br0 up
        ip -n "$ns" addr add "10.200.0.$i/24" dev eth0
        ip -n "$ns" link set eth0 up
        ip -n "$ns" link set lo up
        # The holder keeps the host's own host name and /tmp alive; the
        # machine's /tmp stays reachable under DIR/oldtmpN for the kept paths.
        mkdir -p "$dir/oldtmp$i"
        ip netns exec "$ns" unshare --uts --mount --propagation private /bin/sh -c '
            set -e
            hostname "$1"; dir=$2; old=$3; shift 3
            mount --bind /tmp "$old"
            mount -t tmpfs tmpfs /tmp
            for p in "$@"; do
                case "$p" in /tmp/*) mkdir -p "$p"; mount --bind "$old/${p#/tmp/}" "$p" ;; esac
            done
            mount --bind "$dir/hosts" /etc/hosts
            echo $$ > "$dir/$(hostname).pid"
            exec sleep infinity' holder "vxh$i" "$dir" "$dir/oldtmp$i" $keep \
            </dev/null >/dev/null 2>&1 &
    done
    for i in $(seq "$n"); do
        for _ in $(seq 50); do [ -s "$dir/vxh$i.pid" ] && break; sleep 0.1; done
        [ -s "$dir/vxh$i.pid" ] || return 1
    done
}

down() {
    local f pid ns
    for f in "$dir"/vxh*.pid; do
        [ -s "$f" ] || continue
        pid=$(cat "$f")
        # Whatever still runs inside the host goes with it.
        for p in /proc/[0-9]*; do
            [ "$(readlink "$p/ns/net" 2>/dev/null)" = "$(readlink /proc/$pid/ns/net 2>/dev/null)" ] && kill -KILL "${p#/proc/}" 2>/dev/null
        done
        rm -f "$f"
    done
    for ns in $(ip netns list | awk '{print $1}' | grep -E "^vxh[0-9]+$tag\$"); do ip netns del "$ns"; done
    ip netns del "$switch" 2>/dev/null
    rm -f "$dir/hosts"
    rmdir "$dir"/oldtmp* 2>/dev/null
}

case "$cmd" in
    up) shift 2; up "$@" || { down; exit 1; } ;;
    down) down ;;
esac
