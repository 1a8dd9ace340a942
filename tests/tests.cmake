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
