#!/bin/bash
# SLURM on the hosts of a bed (bed.sh): one munge key for all of them, a
# munged on every host, slurmctld on vxh1 and a slurmd on every host under
# its own node name, from a minimal configuration written here.
#   slurm_bed.sh up DIR CPUS   start them (CPUS a node); DIR/slurm.conf is the configuration
#   slurm_bed.sh down DIR      end them and remove what up wrote
# Everything a host keeps (spool, state, sockets) lies in its own /tmp.
set -u
cmd=$1 dir=$2
here=$(cd "$(dirname "$0")" && pwd)
on() { local h=$1; shift; VEXA_BED="$dir" "$here/rsh.sh" "$h" "$@"; }
hosts() { for f in "$dir"/vxh*.pid; do basename "$f" .pid; done | sort -V; }

up() {
    local cpus=$1 h n=0
    for c in munged slurmctld slurmd sbatch srun scontrol; do
        command -v "$c" >/dev/null || [ -x "/usr/sbin/$c" ] || { echo "no $c here" >&2; return 1; }
    done
    head -c 1024 /dev/urandom > "$dir/munge.key" && chmod 400 "$dir/munge.key" || return 1
    {
        echo "ClusterName=vexabed"
        echo "SlurmctldHost=vxh1"
        echo "SlurmUser=root"
        echo "AuthType=auth/munge"
        echo "CredType=cred/munge"
        echo "AuthInfo=socket=/tmp/munge/munge.socket.2"
        echo "StateSaveLocation=/tmp/slurmctld"
        echo "SlurmdSpoolDir=/tmp/slurmd"
        echo "SlurmctldPidFile=/tmp/slurmctld.pid"
        echo "SlurmdPidFile=/tmp/slurmd.pid"
        echo "SlurmctldLogFile=/tmp/slurmctld.log"
        echo "SlurmdLogFile=/tmp/slurmd.log"
        echo "ProctrackType=proctrack/linuxproc"
        echo "TaskPlugin=task/none"
        echo "JobAcctGatherType=jobacct_gather/none"
        echo "AccountingStorageType=accounting_storage/none"
        echo "SelectType=select/cons_tres"
        echo "SelectTypeParameters=CR_CPU"
        echo "SchedulerType=sched/builtin"
        echo "MpiDefault=none"
        echo "ReturnToService=2"
        echo "SlurmdParameters=config_overrides"
        echo "KillWait=5"
        echo "MessageTimeout=20"
        for h in $(hosts); do
            echo "NodeName=$h CPUs=$cpus RealMemory=1000 State=UNKNOWN"
            n=$((n + 1))
        done
        echo "PartitionName=bed Nodes=ALL Default=YES MaxTime=INFINITE State=UP"
    } > "$dir/slurm.conf"
    # slurmd reads the cgroup hierarchies even when no plugin of it uses
    # them; a host's fresh /sys has none, so the machine's are mounted: the
    # version 1 controllers where the machine has them, else version 2.
    local version=v1
    # (/proc/cgroups: a controller of a version 1 hierarchy has a hierarchy id)
    awk '$1 == "freezer" && $2 != 0 { found = 1 } END { exit !found }' /proc/cgroups || version=v2
    if [ "$version" = v1 ]; then
        echo "CgroupPlugin=cgroup/v1" > "$dir/cgroup.conf"
    else
        printf 'CgroupPlugin=cgroup/v2\nIgnoreSystemd=yes\n' > "$dir/cgroup.conf"
    fi
    for h in $(hosts); do
        if [ "$version" = v1 ]; then
            on "$h" "mountpoint -q /sys/fs/cgroup || { mount -t tmpfs -o mode=755 vexa_cgroup /sys/fs/cgroup &&
                     for c in freezer cpuset memory devices; do
                         mkdir -p /sys/fs/cgroup/\$c && mount -t cgroup -o \$c cgroup /sys/fs/cgroup/\$c; done; }"
        else
            on "$h" "mountpoint -q /sys/fs/cgroup || mount -t cgroup2 cgroup2 /sys/fs/cgroup"
        fi || { echo "no cgroup hierarchies on $h" >&2; return 1; }
        on "$h" "mkdir -p -m 755 /tmp/munge /tmp/slurmd /tmp/slurmctld && \
            /usr/sbin/munged --force --key-file='$dir/munge.key' --socket=/tmp/munge/munge.socket.2 \
              --pid-file=/tmp/munge/munged.pid --log-file=/tmp/munge/munged.log --seed-file=/tmp/munge/seed" \
            || { echo "munged did not start on $h" >&2; return 1; }
    done
    on vxh1 "SLURM_CONF='$dir/slurm.conf' /usr/sbin/slurmctld" || { echo "slurmctld did not start" >&2; return 1; }
    for h in $(hosts); do
        on "$h" "SLURM_CONF='$dir/slurm.conf' /usr/sbin/slurmd -N $h" || { echo "slurmd did not start on $h" >&2; return 1; }
    done
    # The nodes are ready once the controller shows them all idle.
    for _ in $(seq 60); do
        [ "$(on vxh1 "SLURM_CONF='$dir/slurm.conf' sinfo -h -N -t idle -o %N" 2>/dev/null | sort -u | wc -l)" = "$n" ] && return 0
        sleep 1
    done
    echo "the nodes did not come up:" >&2
    on vxh1 "SLURM_CONF='$dir/slurm.conf' sinfo -N; tail -20 /tmp/slurmctld.log" >&2
    return 1
}

# The daemons live inside the hosts (bed.sh down ends whatever runs there);
# here they are ended first, so that no job outlives its nodes.
down() {
    local h
    for h in $(hosts); do
        on "$h" "for f in /tmp/slurmd.pid /tmp/slurmctld.pid /tmp/munge/munged.pid; do
                   [ -s \$f ] && kill \$(cat \$f); done; exit 0" 2>/dev/null
    done
    rm -f "$dir/munge.key" "$dir/slurm.conf" "$dir/cgroup.conf"
}

case "$cmd" in
    up) up "$3" || { down; exit 1; } ;;
    down) down ;;
esac
