#!/bin/bash
# A bed of test hosts on this machine: each host has its own network
# namespace (an address on a shared bridge), host name and /tmp, so that
# each runs its own pvmd exactly as a separate machine would.
#   bed.sh up DIR N [PATH...]   make hosts vxh1..vxhN, their holders' pids in DIR/<host>.pid;
#                               PATHs under /tmp (a checkout, a build) stay visible in every host
#   bed.sh ssh DIR [HOST]       a real sshd in every host, a key pair and known_hosts made for
#                               the run, and DIR/ssh.sh, the remote shell a cluster would use;
#                               HOST (if given) refuses every login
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
        # The holder keeps the host's own host name, /tmp and home alive; the
        # machine's /tmp stays reachable under DIR/oldtmpN for the kept paths.
        # An empty home of its own, as a node of a cluster has: a login then
        # reads none of this machine's shell start-up files (which can take
        # a tenth of a second each, and the bed's hosts share its cores).
        # The home is left shared when the bed or a kept path lies in it.
        mkdir -p "$dir/oldtmp$i"
        ip netns exec "$ns" unshare --uts --mount --propagation private /bin/sh -c '
            set -e
            hostname "$1"; dir=$2; old=$3; home=$4; shift 4
            mount --bind /tmp "$old"
            mount -t tmpfs tmpfs /tmp
            for p in "$@"; do
                case "$p" in /tmp/*) mkdir -p "$p"; mount --bind "$old/${p#/tmp/}" "$p" ;; esac
            done
            own_home=$home
            for p in "$dir" "$@"; do
                case "$p/" in "$home"/*) own_home="" ;; esac
            done
            case "$home" in /|/tmp|/tmp/*|"") own_home="" ;; esac
            [ -n "$own_home" ] && [ -d "$own_home" ] && mount -t tmpfs -o mode=0700 tmpfs "$own_home"
            mount --bind "$dir/hosts" /etc/hosts
            echo $$ > "$dir/$(hostname).pid"
            exec sleep infinity' holder "vxh$i" "$dir" "$dir/oldtmp$i" "${HOME:-}" $keep \
            </dev/null >/dev/null 2>&1 &
    done
    for i in $(seq "$n"); do
        for _ in $(seq 50); do [ -s "$dir/vxh$i.pid" ] && break; sleep 0.1; done
        [ -s "$dir/vxh$i.pid" ] || return 1
    done
}

ssh_up() {
    local refuse=${1:-} f h i keys
    [ -x /usr/sbin/sshd ] && command -v ssh-keygen >/dev/null || { echo "no sshd here" >&2; return 1; }
    ssh-keygen -q -t ed25519 -N '' -C vexa-bed -f "$dir/id_client" || return 1
    ssh-keygen -q -t ed25519 -N '' -C vexa-bed -f "$dir/host_key" || return 1
    cp "$dir/id_client.pub" "$dir/authorized_keys"
    : > "$dir/no_keys"
    : > "$dir/known_hosts"
    mkdir -p /run/sshd
    for f in "$dir"/vxh*.pid; do
        h=$(basename "$f" .pid); i=${h#vxh}
        echo "$h,10.200.0.$i $(cut -d' ' -f1,2 "$dir/host_key.pub")" >> "$dir/known_hosts"
        keys="$dir/authorized_keys"
        [ "$h" = "$refuse" ] && keys="$dir/no_keys"
        cat > "$dir/sshd_$h.conf" <<CONF
ListenAddress 0.0.0.0:22
HostKey $dir/host_key
AuthorizedKeysFile $keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
AcceptEnv PVM_ROOT PVM_ALLOW_ROOT PVM_VMID
PidFile $dir/sshd_$h.pid
CONF
        nsenter -t "$(cat "$f")" -n -u -m -- /usr/sbin/sshd -f "$dir/sshd_$h.conf" -E "$dir/sshd_$h.log" || return 1
    done
    cat > "$dir/ssh.sh" <<SH
#!/bin/sh
# The remote shell of a cluster: ssh in batch mode (no password prompt), with
# this run's own key and known hosts, passing PVM's settings to the other side.
exec /usr/bin/ssh -F /dev/null -o BatchMode=yes -o StrictHostKeyChecking=yes \\
    -o UserKnownHostsFile="$dir/known_hosts" -o IdentityFile="$dir/id_client" -o IdentitiesOnly=yes \\
    -o ConnectTimeout=10 -o LogLevel=ERROR -o SendEnv=PVM_ROOT -o SendEnv=PVM_ALLOW_ROOT -o SendEnv=PVM_VMID "\$@"
SH
    chmod +x "$dir/ssh.sh"
    # The first login decides: where sshd cannot serve, the caller falls back.
    f=$(ls "$dir"/vxh*.pid | head -1)
    nsenter -t "$(cat "$f")" -n -u -m -- "$dir/ssh.sh" vxh1 true
}

down() {
    local f pid ns
    for f in "$dir"/vxh*.pid; do
        [ -s "$f" ] || continue
        pid=$(cat "$f")
        # Whatever still runs inside the host goes with it (the holder
        # included, so its namespace is read once, before anything is killed).
        local net
        net=$(readlink "/proc/$pid/ns/net" 2>/dev/null)
        [ -n "$net" ] && for p in /proc/[0-9]*; do
            [ "$(readlink "$p/ns/net" 2>/dev/null)" = "$net" ] && kill -KILL "${p#/proc/}" 2>/dev/null
        done
        rm -f "$f"
    done
    for ns in $(ip netns list | awk '{print $1}' | grep -E "^vxh[0-9]+$tag\$"); do ip netns del "$ns"; done
    ip netns del "$switch" 2>/dev/null
    rm -f "$dir/hosts" "$dir"/id_client* "$dir"/host_key* "$dir/authorized_keys" "$dir/no_keys" \
          "$dir/known_hosts" "$dir"/sshd_* "$dir/ssh.sh"
    rmdir "$dir"/oldtmp* 2>/dev/null
}

case "$cmd" in
    up) shift 2; up "$@" || { down; exit 1; } ;;
    ssh) shift 2; ssh_up "$@" ;;
    down) down ;;
esac
