# ombrivo_add_server_gtest(name SOURCES ... LIBS ... [TIMEOUT s])
# For suites that start the stand-in: clients find the server by its window class, so no two of
# these may run at once. They share the ctest lock "fsuipc_server" (any other test that starts a
# stand-in, or that needs no FSUIPC server to be around, should take it too).
function(ombrivo_add_server_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${OMBRIVO_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ombrivo_standin_driver GTest::gmock GTest::gtest_main)
  add_dependencies(${name} OmbrivoStandin)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${T_TIMEOUT} RESOURCE_LOCK fsuipc_server)
endfunction()
