# Fails when a hosted library header or a part of the emulated machine reaches
# a driver-core translation unit in the native build. Run as
#   cmake -DCXX=... -DFLAGS=a|b|... -DSOURCE_DIR=... -DCORE_DIRS=a|b|...
#         -DSEAM_HEADERS=a|b|... -DWORK_DIR=... -P check_core_headers.cmake
# FLAGS are the core's native compile flags; CORE_DIRS the core's folders;
# SEAM_HEADERS headers that must stay free of the same on their own.
cmake_minimum_required(VERSION 3.25)

foreach(var CXX FLAGS SOURCE_DIR CORE_DIRS WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_core_headers: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" flags "${FLAGS}")
string(REPLACE "|" ";" core_dirs "${CORE_DIRS}")
string(REPLACE "|" ";" seam_headers "${SEAM_HEADERS}")
list(REMOVE_ITEM flags "")

# Standard headers that need a runtime: containers, allocation, streams,
# callables. The internal allocator and stream bases catch them whichever
# header brings them in.
set(hosted string vector memory map set unordered_map unordered_set deque list forward_list
    queue stack iostream istream ostream sstream fstream functional stdexcept regex)
set(hosted_internal "allocator\\.h|ios_base\\.h|shared_ptr\\.h|unique_ptr\\.h")
# The parts of the machine that the seam header may show the core.
set(machine_allowed ${SOURCE_DIR}/machine/vega_adapter.hpp ${SOURCE_DIR}/machine/bus_counters.hpp)

set(sources)
foreach(dir IN LISTS core_dirs)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${dir})
    message(FATAL_ERROR "check_core_headers: core folder ${dir} does not exist")
  endif()
  file(GLOB dir_sources ${SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND sources ${dir_sources})
endforeach()
# A header is checked through a one-line source that includes it.
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(header IN LISTS seam_headers)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  set(probe ${WORK_DIR}/${stem}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  list(APPEND sources ${probe})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "check_core_headers: no core source found in ${CORE_DIRS}")
endif()

set(faults)
foreach(source IN LISTS sources)
  execute_process(COMMAND ${CXX} ${flags} -M ${source}
                  OUTPUT_VARIABLE deps ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(APPEND faults "${source}: the compiler failed:\n${errors}")
    continue()
  endif()
  # make rule "x.o: a b \<newline> c": every word after the colon is a dependency.
  string(REGEX REPLACE "^[^:]*:" "" deps "${deps}")
  string(REGEX REPLACE "\\\\\n" " " deps "${deps}")
  string(REGEX REPLACE "[ \t\n]+" ";" deps "${deps}")
  foreach(dep IN LISTS deps)
    if(dep STREQUAL "" OR dep STREQUAL source)
      continue()
    endif()
    cmake_path(NORMAL_PATH dep OUTPUT_VARIABLE dep)
    cmake_path(GET dep FILENAME name)
    set(bad "")
    if(dep MATCHES "/c\\+\\+/[^/]+/([^/]+)$" AND CMAKE_MATCH_1 IN_LIST hosted)
      set(bad "the hosted header <${name}>")
    endif()
    if(dep MATCHES "/bits/(${hosted_internal})$")
      set(bad "the hosted library's bits/${CMAKE_MATCH_1}")
    endif()
    string(FIND "${dep}" "${SOURCE_DIR}/machine/" machine_at)
    if(machine_at EQUAL 0 AND NOT dep IN_LIST machine_allowed)
      set(bad "the machine's ${dep}")
    endif()
    if(bad)
      list(APPEND faults "${source} includes ${bad}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "A core translation unit sees what it must not:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} core translation units and seam headers include no hosted header")
