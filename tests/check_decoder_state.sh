#!/bin/bash
# The decoders keep no state of their own between calls: what a read needs
# travels in the context its caller passes (the unpacker's Reader, the
# read-ahead's block, the session's ReceiveState). Prints each variable of
# static storage that is not const in the decoders' sources; fails when there
# is one. The closing line counts the files checked.
root=$(cd "$(dirname "$0")/.." && pwd)
passed=0 failed=0
for file in wire/read_ahead.cpp wire/unpacker.cpp wire/matfile.cpp wire/image_check.cpp wire/wire_elements.cpp \
            wire/message_size.cpp; do
    # A static or thread_local declaration without const, that is no function (no parenthesis before = or ;).
    found=$(grep -nE '^\s*(static|thread_local)\s' "$root/$file" | grep -vE '\b(const|constexpr)\b' \
            | grep -vE '^[0-9]+:\s*(static|thread_local)\s[^=;]*\(' || true)
    if [ -z "$found" ]; then
        passed=$((passed + 1))
    else
        while IFS= read -r line; do echo "FAIL $file:$line"; done <<<"$found"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ $failed = 0 ]
