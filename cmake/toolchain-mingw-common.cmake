# MinGW-w64 cross build. The -posix compilers: GCC's win32 thread model has no std::thread/std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${OMBRIVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBRIVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OMBRIVO_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${OMBRIVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static, so the exe runs on a clean Windows without libstdc++-6.dll, libgcc or libwinpthread.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Tests run under Wine through our wrapper, which needs the session that scripts/test sets up.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
