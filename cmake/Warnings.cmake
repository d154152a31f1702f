# Warnings on and clean for every target we build (GCC, Clang and MinGW alike; MSVC gets /W4).
if(MSVC)
  add_compile_options(/W4 /permissive-)
else()
  add_compile_options(-Wall -Wextra)
endif()
if(WIN32)
  # Narrow-character Win32 API throughout; keep <windows.h> lean.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()
