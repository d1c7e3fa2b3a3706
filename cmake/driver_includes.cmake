# Fails when a file of the main module (driver/) includes a platform header other
# than platform/platform.h, through which alone the main module sees the platform.
# The build runs it every time, so that a new file or an edited include is checked
# without configuring again.
#   cmake -DDRIVER_DIR=<driver folder> -P driver_includes.cmake
file(GLOB driver_files LIST_DIRECTORIES false "${DRIVER_DIR}/*")
foreach(file ${driver_files})
  file(STRINGS ${file} platform_includes REGEX "^#include \"platform/")
  foreach(line IN LISTS platform_includes)
    if(NOT line STREQUAL "#include \"platform/platform.h\"")
      message(FATAL_ERROR "${file}: the main module includes no platform header but "
                          "platform/platform.h: ${line}")
    endif()
  endforeach()
endforeach()
