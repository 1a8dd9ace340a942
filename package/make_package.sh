#!/bin/bash
# Makes vexa-<version>.tar.gz in Octave's package format in the folder given
# (default: the current one): DESCRIPTION, INDEX, COPYING, the layer's m-files
# in inst/, the sources and the Makefile that builds the modules in src/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(cd "${1:-.}" && pwd)
version=$(sed -n 's/^Version: *//p' "$here/DESCRIPTION")
stage=$(mktemp -d /tmp/vexa_package.XXXXXX)
trap 'rm -rf "$stage"' EXIT
pkg="$stage/vexa-$version"
mkdir -p "$pkg/inst" "$pkg/src/help"
cp "$here/DESCRIPTION" "$root/COPYING" "$pkg/"
modules="vexa varvault inputpoll purgevar"
# The layer's functions go to inst/, the modules' help texts beside the modules.
(cd "$root/layer" && find . -name '*.m' | while read -r f; do
    name=$(basename "$f" .m)
    if [[ " $modules " == *" $name "* ]]; then
        cp "$f" "$pkg/src/help/"
    else
        mkdir -p "$pkg/inst/$(dirname "$f")"
        cp "$f" "$pkg/inst/$f"
    fi
done)
shopt -s nullglob
for d in host wire operations control gateway varvault utilities preload; do
    mkdir -p "$pkg/src/$d"
    cp "$root/$d"/*.cpp "$root/$d"/*.h "$pkg/src/$d/"
done
cp "$here/Makefile" "$pkg/src/"
{
    echo "vexa >> PVM 3 gateway and parallel map"
    echo "Parallel map"
    echo " vexa_cellfun vexa_pool_close vexa_pool_workers"
    echo "Futures"
    echo " vexa_parfeval vexa_fetch vexa_fetch_next vexa_wait vexa_cancel"
    echo "Virtual machine"
    echo " vexa_start vexa_halt vexa_hosts vexa_tasks vexa_spawn vexa_option vexa_notify vexa_mytid vexa_parent vexa_at_exit"
    echo "Messages"
    echo " vexa_send vexa_recv vexa_mcast vexa_probe vexa_strerror"
    echo "Mailbox"
    echo " vexa_mbox_put vexa_mbox_get vexa_mbox_list vexa_mbox_delete"
    echo "Modules"
    echo " vexa varvault inputpoll purgevar"
} > "$pkg/INDEX"
tar -C "$stage" -czf "$out/vexa-$version.tar.gz" "vexa-$version"
echo "$out/vexa-$version.tar.gz"
