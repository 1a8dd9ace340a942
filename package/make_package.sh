#!/bin/bash
# Makes vexa-<version>.tar.gz in Octave's package format in the folder given
# (default: the current one): DESCRIPTION, INDEX, NEWS, COPYING, the layer's
# m-files in inst/, the guides and examples in doc/, the sources and the
# Makefile that builds the modules in src/.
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
cp "$here/PKG_DEL" "$pkg/inst/"   # pkg unload vexa ends what the package started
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
# INDEX names every public function: a function of the layer missing from it
# (or named there and gone) stops the package. The workers' own entry points
# are not for users.
internal=" vexa_cellfun_worker vexa_worker_boot vexa_batch_runner "
listed=$(sed -n 's/^ //p' "$here/INDEX" | tr ' ' '\n' | sort)
public=$(cd "$root/layer" && ls *.m | sed 's/\.m$//' | while read -r f; do
    [[ "$internal" == *" $f "* ]] || echo "$f"; done | sort)
if [ "$listed" != "$public" ]; then
    echo "make_package.sh: package/INDEX and the layer's public functions differ:" >&2
    diff <(echo "$listed") <(echo "$public") >&2 || true
    exit 1
fi
cp "$here/INDEX" "$here/NEWS" "$pkg/"
# The guides and the examples, installed into the package's doc folder.
mkdir -p "$pkg/doc/examples"
cp "$root"/doc/*.md "$pkg/doc/"
cp "$root"/examples/* "$pkg/doc/examples/"
tar -C "$stage" -czf "$out/vexa-$version.tar.gz" "vexa-$version"
echo "$out/vexa-$version.tar.gz"
