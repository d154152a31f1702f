# Included once by src/app/CMakeLists.txt on Windows builds.
# Executable resources. ombrivo.rc (icon, manifest, version information) goes into Ombrivo.exe;
# cover_icon.rc alone into test programs that open the real cover window.
configure_file(${CMAKE_CURRENT_LIST_DIR}/ombrivo.manifest.in ${CMAKE_BINARY_DIR}/generated/ombrivo.manifest @ONLY)
set(OMBRIVO_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")
set(OMBRIVO_EXE_RC ${CMAKE_CURRENT_LIST_DIR}/ombrivo.rc CACHE INTERNAL "")
set(OMBRIVO_ICON_RC ${CMAKE_CURRENT_LIST_DIR}/cover_icon.rc CACHE INTERNAL "")

# ombrivo_add_resources(target rc-file)
function(ombrivo_add_resources target rc)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY INCLUDE_DIRECTORIES
               ${OMBRIVO_RESOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
               ${OMBRIVO_RESOURCE_DIR}/ombrivo.ico ${OMBRIVO_RESOURCE_DIR}/cover_icon.rc
               ${CMAKE_BINARY_DIR}/generated/ombrivo.manifest ${CMAKE_BINARY_DIR}/generated/ombrivo_version.h)
endfunction()
