# Each test script runs in its own virtual machine (see run_test.sh).
set(VEXA_RUN ${CMAKE_SOURCE_DIR}/tests/run_test.sh)

function(vexa_test name)
  cmake_parse_arguments(T "DAEMON;SLOW" "" "" ${ARGN})
  set(flag)
  if(T_DAEMON)
    set(flag --daemon)
  endif()
  add_test(NAME ${name} COMMAND ${VEXA_RUN} ${flag} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/${name}.m)
  set_tests_properties(${name} PROPERTIES TIMEOUT 900 FAIL_REGULAR_EXPRESSION "FAIL ")
  if(T_SLOW)
    set_tests_properties(${name} PROPERTIES LABELS slow)
  endif()
endfunction()

vexa_test(test_gateway)
vexa_test(test_vm DAEMON)
vexa_test(test_tasks DAEMON)
vexa_test(test_typed DAEMON)
vexa_test(test_messaging DAEMON)
vexa_test(test_send_buffer DAEMON)
vexa_test(test_mailbox DAEMON)
vexa_test(test_daemon)
vexa_test(test_spawn DAEMON)
vexa_test(test_transport DAEMON)
vexa_test(test_wire DAEMON)
vexa_test(test_wire_peer DAEMON)
vexa_test(test_hostile DAEMON)
vexa_test(test_varvault)
vexa_test(test_utilities)
vexa_test(test_purgevar_spawn DAEMON)
vexa_test(test_example)
vexa_test(test_bad_inputs DAEMON)
vexa_test(test_faults)
vexa_test(test_interrupt DAEMON)
vexa_test(test_layer)
vexa_test(test_inline)
vexa_test(test_durable DAEMON)
vexa_test(test_seen DAEMON)
vexa_test(test_pool DAEMON)
vexa_test(test_futures DAEMON)
vexa_test(test_spmd DAEMON)
vexa_test(test_batch)
vexa_test(test_package)
vexa_test(test_soak DAEMON SLOW)
vexa_test(test_spawn_timeout DAEMON SLOW)

# The slot and in-place tests once more, inside valgrind's memcheck.
add_test(NAME test_valgrind_slots COMMAND env VEXA_OCTAVE=${CMAKE_SOURCE_DIR}/tests/valgrind_octave.sh
         ${VEXA_RUN} --daemon ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/test_valgrind_slots.m)
set_tests_properties(test_valgrind_slots PROPERTIES TIMEOUT 900 FAIL_REGULAR_EXPRESSION "FAIL ;== [A-Z][a-z]+ (read|write)|uninitialised|unaddressable" LABELS valgrind)

# Four hosts in network namespaces; skipped (exit 77) where they cannot be made.
add_test(NAME test_multihost COMMAND ${CMAKE_SOURCE_DIR}/tests/multihost/run_multihost.sh
         ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/test_multihost.m)
set_tests_properties(test_multihost PROPERTIES TIMEOUT 1200 FAIL_REGULAR_EXPRESSION "FAIL " SKIP_RETURN_CODE 77 LABELS multihost)

# The scripts end what they started and nothing else: ./run main beside the
# user's own virtual machine and a process carrying its PVM_VMID, read
# through a pipe; run_test.sh's clean-up.
add_test(NAME test_scripts COMMAND ${CMAKE_SOURCE_DIR}/tests/check_scripts.sh ${CMAKE_BINARY_DIR})
set_tests_properties(test_scripts PROPERTIES TIMEOUT 900 FAIL_REGULAR_EXPRESSION "FAIL ")

# Durable jobs over hosts of that bed: a runner killed on one runs again on the next.
add_test(NAME test_batch_hosts COMMAND env VEXA_BED_HOSTS=4 ${CMAKE_SOURCE_DIR}/tests/multihost/run_multihost.sh
         ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/test_batch_hosts.m)
set_tests_properties(test_batch_hosts PROPERTIES TIMEOUT 900 FAIL_REGULAR_EXPRESSION "FAIL " SKIP_RETURN_CODE 77 LABELS multihost)

# The source folders include only the layers below them.
add_test(NAME test_layers COMMAND ${CMAKE_SOURCE_DIR}/tests/check_layers.sh)
set_tests_properties(test_layers PROPERTIES FAIL_REGULAR_EXPRESSION "FAIL ")
# The decoders keep no state of their own between calls.
add_test(NAME test_decoder_state COMMAND ${CMAKE_SOURCE_DIR}/tests/check_decoder_state.sh)
set_tests_properties(test_decoder_state PROPERTIES FAIL_REGULAR_EXPRESSION "FAIL ")

# The bed's hosts as SLURM nodes (slurmctld, a slurmd each, munge); skipped
# (exit 77) where the bed cannot be made.
add_test(NAME test_slurm COMMAND ${CMAKE_SOURCE_DIR}/tests/multihost/run_slurm.sh
         ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/tests/test_slurm.m)
set_tests_properties(test_slurm PROPERTIES TIMEOUT 1200 FAIL_REGULAR_EXPRESSION "FAIL " SKIP_RETURN_CODE 77 LABELS slurm)
