#!/bin/bash
#SBATCH --job-name=vexa-map
#SBATCH --nodes=4
#SBATCH --ntasks-per-node=2
#SBATCH --time=00:10:00
# A map over the nodes of this job: vexa_start takes the job's nodes as its
# hosts, starts their daemons (through srun where ssh between nodes is not
# allowed) and gives each node as many workers as it has tasks here: 8.
# Submit it from the folder that holds vexa_slurm_map.m:
#   sbatch vexa_slurm_job.sh
# The virtual machine ends with the script, or with the job (scancel).
set -eu
cd "$SLURM_SUBMIT_DIR"
export PVM_ROOT=${PVM_ROOT:-/usr/lib/pvm3}
export PVM_VMID="vexa_job_$SLURM_JOB_ID"   # a virtual machine of this job's own
octave-cli --norc --no-window-system -q vexa_slurm_map.m
