# Checks that includes run one way: every project header that a source file
# includes lies in its own folder or in a folder below it. Run as
#   cmake -DSOURCE_DIR=<project> -P cmake/check_layers.cmake
# and fails naming each include that reaches upward or sideways.

# Each folder and the folders it may include, bottom layer first.
set(allowed_foundation foundation platform)
set(allowed_display    display foundation platform)
set(allowed_view       view display foundation platform)
set(allowed_primitives primitives view display foundation platform)
set(allowed_text       text primitives view display foundation platform)
set(allowed_driver     driver view display foundation platform)
set(allowed_entries    entries driver text primitives view display foundation platform)
set(allowed_platform   platform machine)
set(allowed_machine    machine platform)
set(allowed_host       host entries driver text primitives view display foundation platform machine)
set(checked_folders foundation display view primitives text driver entries platform machine host)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake needs -DSOURCE_DIR=<project folder>")
endif()

set(faults 0)
foreach(folder IN LISTS checked_folders)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.S)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(line_folder ${folder})
    # The emulated seam is the one part of platform/ that reaches the machine.
    if(source MATCHES "^platform/" AND NOT source MATCHES "^platform/emulated/")
      set(allowed platform)
    else()
      set(allowed ${allowed_${folder}})
    endif()
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a file generated beside the source, like the entry list
      endif()
      string(REGEX REPLACE "/.*" "" target_folder "${header}")
      list(FIND allowed ${target_folder} at)
      if(at EQUAL -1)
        message(SEND_ERROR "${source}: includes ${header}, but ${folder}/ may include only: ${allowed}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run against the layers")
endif()
message(STATUS "every include runs one way")
