# Checks that includes run one way: every project header that a source file
# includes lies in its own folder or in a folder below it. Run as
#   cmake -DSOURCE_DIR=<project> -P cmake/check_layers.cmake
# and fails naming each include that reaches upward or sideways.

# Each folder and the folders it may include, bottom layer first. host/ is
# split in its parts, each a layer of its own: the session (the emulated PC,
# loading and calling the driver), the outputs (screen files, JSON, trace),
# the public API (its header is include/vegadrv/, included as "vegadrv/..."),
# the script language, the command line. The public header includes nothing
# of the project, so that it is all a user of the installed package needs.
set(allowed_foundation foundation platform)
set(allowed_display    display foundation platform)
set(allowed_view       view display foundation platform)
set(allowed_primitives primitives view display foundation platform)
set(allowed_text       text primitives view display foundation platform)
set(allowed_driver     driver view display foundation platform)
set(allowed_entries    entries driver text primitives view display foundation platform)
set(allowed_platform   platform machine)
set(allowed_machine    machine platform)
set(below_host entries driver text primitives view display foundation platform machine)
set(allowed_host/session host/session ${below_host})
set(allowed_host/outputs host/outputs host/session ${below_host})
set(allowed_host/api     host/api vegadrv host/outputs host/session ${below_host})
set(allowed_host/script  host/script vegadrv host/api host/outputs host/session ${below_host})
set(allowed_host/cli     host/cli host/script vegadrv host/api host/outputs host/session ${below_host})
set(allowed_vegadrv      vegadrv)
set(checked_folders foundation display view primitives text driver entries platform machine
    host/session host/outputs host/api host/script host/cli include/vegadrv)

# The layer a path names: its first folder, or its first two under host/.
function(layer_of path out)
  if(path MATCHES "^(host/[^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" first "${path}")
    set(${out} ${first} PARENT_SCOPE)
  endif()
endfunction()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake needs -DSOURCE_DIR=<project folder>")
endif()

set(faults 0)
foreach(folder IN LISTS checked_folders)
  if(folder STREQUAL "include/vegadrv")
    set(layer vegadrv)
  else()
    set(layer ${folder})
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.S)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    # The emulated seam is the one part of platform/ that reaches the machine.
    if(source MATCHES "^platform/" AND NOT source MATCHES "^platform/emulated/")
      set(allowed platform)
    else()
      set(allowed ${allowed_${layer}})
    endif()
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a file generated beside the source, like the entry list
      endif()
      layer_of("${header}" target_layer)
      list(FIND allowed ${target_layer} at)
      if(at EQUAL -1)
        message(SEND_ERROR "${source}: includes ${header}, but ${folder}/ may include only: ${allowed}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every host source lies in one of the parts above.
file(GLOB_RECURSE host_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/host/*.hpp ${SOURCE_DIR}/host/*.cpp)
foreach(source IN LISTS host_sources)
  layer_of("${source}" layer)
  if(NOT DEFINED allowed_${layer} OR NOT source MATCHES "^host/[^/]+/")
    message(SEND_ERROR "${source}: lies outside host/'s parts (session, outputs, api, script, cli)")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} file(s) or include(s) run against the layers")
endif()
message(STATUS "every include runs one way")
