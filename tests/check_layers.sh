#!/bin/bash
# The source folders are layers: each may include headers of the folders
# below it only (and its own). Prints each include that runs sideways or up;
# fails when there is one. The closing line counts the folders checked.
root=$(cd "$(dirname "$0")/.." && pwd)
declare -A level=([host]=1 [wire]=2 [operations]=3 [control]=3 [gateway]=4 [varvault]=4 [utilities]=4 [preload]=4)
passed=0 failed=0
for dir in "${!level[@]}"; do
    bad=0
    while IFS=: read -r file _ line; do
        used=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
        [ "$used" = "$dir" ] && continue
        if [ -z "${level[$used]:-}" ] || [ "${level[$used]}" -ge "${level[$dir]}" ]; then
            echo "FAIL $file includes $used, which is not below $dir"; bad=1
        fi
    done < <(grep -Hn '#include "[a-z_]*/' "$root/$dir"/*.cpp "$root/$dir"/*.h 2>/dev/null)
    if [ $bad = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "$passed passed, $failed failed"
[ $failed = 0 ]
