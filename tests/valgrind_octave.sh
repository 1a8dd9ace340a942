#!/bin/bash
# octave-cli under valgrind's memcheck: any invalid read or write in the
# modules ends the run with status 9.
exec valgrind --error-exitcode=9 --errors-for-leak-kinds=none -q --suppressions="$(dirname "$0")/valgrind.supp" "$(command -v octave-cli)" "$@"
