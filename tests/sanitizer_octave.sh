#!/bin/bash
# octave-cli with the sanitizer runtimes preloaded, for modules built with
# -DVEXA_SANITIZE=... (Octave itself is not instrumented, so its runtimes
# must be loaded first). Octave's own leaks are not ours: leak checking is off.
preload=""
# ASan looks for the real xdr functions when it starts; they live in libtirpc,
# which the PVM library would bring in only later, so it is loaded up front.
tirpc=$(ldd /usr/lib/x86_64-linux-gnu/libpvm3.so.3 2>/dev/null | awk '/libtirpc/ {print $3}')
case "${VEXA_SANITIZE:-undefined}" in *address*) preload="$(gcc -print-file-name=libasan.so) $tirpc";; esac
case "${VEXA_SANITIZE:-undefined}" in *undefined*) preload="$preload $(gcc -print-file-name=libubsan.so)";; esac
export LD_PRELOAD="$preload"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec "$(command -v octave-cli)" "$@"
