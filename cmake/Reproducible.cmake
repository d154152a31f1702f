# Two builds of one commit give the same exes, wherever the source and build folders are and whenever
# they are built (scripts/checks/package-zip compares them byte for byte).
if(MINGW)
  # The linker would write the build's time into every PE header (and the header's checksum with it).
  add_link_options(-Wl,--no-insert-timestamp)
  # __FILE__ and debug information name sources relative to the source folder, never the clone's
  # path. C and C++ only: windres takes no such option. Debug builds keep full paths for the debugger.
  add_compile_options(
    "$<$<AND:$<CONFIG:Release>,$<COMPILE_LANGUAGE:C,CXX>>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>"
    "$<$<AND:$<CONFIG:Release>,$<COMPILE_LANGUAGE:C,CXX>>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>")
endif()
