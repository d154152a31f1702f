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

# ombrivo_set_discovered_test_properties(name PROPERTIES_TEXT)
# Properties for every test discovered from the exe `name`, which exist only at test time: a file run
# after their list is read sets them (the locks of the suites that drive Ombrivo.exe from outside).
# PROPERTIES_TEXT is written as it is after PROPERTIES, so a list keeps its semicolons in quotes.
function(ombrivo_set_discovered_test_properties name properties_text)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${file} "set_tests_properties(\${${name}_TESTS} PROPERTIES ${properties_text})\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
