# GoogleTest from the Debian sources, built with the same compiler as the tests (native or MinGW).
set(OMBRIVO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${OMBRIVO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# Seconds before ctest kills a test; a hung test never holds the run.
set(OMBRIVO_TEST_TIMEOUT 60 CACHE STRING "Default per-test time-out in seconds")

# ombrivo_add_gtest(name SOURCES ... LIBS ... [TIMEOUT s] [SERIAL] [WINDOW])
# SERIAL: the test uses the shared display (focus, menus, screenshots) and must not overlap another.
# WINDOW: its tests are about the window (label "window"), so they run under a desktop session too.
function(ombrivo_add_gtest name)
  cmake_parse_arguments(T "SERIAL;WINDOW" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${OMBRIVO_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_SERIAL)
    list(APPEND props RESOURCE_LOCK display)
  endif()
  if(T_WINDOW)
    list(APPEND props LABELS window)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
