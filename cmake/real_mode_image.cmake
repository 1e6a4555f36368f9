# The 16-bit build of the driver core: every core source, compiled as
# real-mode code and linked into the MZ executable ${CMAKE_BINARY_DIR}/vegadrv16/vegadrv.exe
# by entries/real_mode/vegadrv16.ld. The link fails as soon as the core needs
# anything of a runtime: heap, exceptions, RTTI, static constructors, thread-
# local data, library functions.
#
# The compiler is called directly, not through a CMake language target, so
# that no flag of the native builds (sanitizers, build type, position-
# independent code) reaches this code. That compiler is always g++, whatever
# compiles the native builds: the flags below are g++'s.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VEGADRV16_CXX ${CMAKE_CXX_COMPILER} CACHE FILEPATH "The g++ that compiles the 16-bit driver image")
else()
  find_program(VEGADRV16_CXX NAMES g++ DOC "The g++ that compiles the 16-bit driver image")
  if(NOT VEGADRV16_CXX)
    message(FATAL_ERROR "The 16-bit driver image needs g++ (Debian: apt-get install g++ g++-multilib); "
      "set VEGADRV16_CXX to it, or configure with -DVEGADRV_REAL_MODE_IMAGE=OFF.")
  endif()
endif()

find_program(VEGADRV16_OBJCOPY NAMES objcopy REQUIRED)
find_program(VEGADRV16_NM NAMES nm REQUIRED)

set(VEGADRV16_DIR ${CMAKE_BINARY_DIR}/vegadrv16)
set(VEGADRV16_IMAGE ${VEGADRV16_DIR}/vegadrv.exe)
set(VEGADRV16_ELF ${VEGADRV16_DIR}/vegadrv16.elf)
set(VEGADRV16_MAP ${VEGADRV16_DIR}/vegadrv16.map)
set(VEGADRV16_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/entries/real_mode/vegadrv16.ld)
set(VEGADRV16_ENTRY_LIST ${VEGADRV16_DIR}/entry_list.inc)

# 386 real-mode code; no runtime, no start-up code, nothing position-independent.
# The image's size is what a host keeps resident, so the code is packed: no
# frame pointer, no stack padding, the first three arguments in registers
# and the rest removed by the callee, not at every call (nothing outside the
# image calls it but its own glue, whose calls pass none), data aligned only
# as the ABI needs. -Oz, tuning for the 486 and no loop-header copies take
# bytes off the code at the same instruction counts (measured on the example
# board); not replacing a loop's final values by their closed forms takes 71
# more, with no entry's count rising. The link
# optimises across files (-flto): the entry thunks fold into their entries
# and what no entry reaches goes. Each variable is in a section of its own,
# so that the adapter description keeps the section name the linker script
# places at data offset 0.
set(VEGADRV16_FLAGS
  -std=c++20 -m16 -march=i386 -mtune=i486 -ffreestanding -fno-exceptions -fno-rtti -nostdlib -Oz -fno-tree-ch -fno-tree-scev-cprop
  -fno-pic -fno-pie -fno-stack-protector -fcf-protection=none
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fomit-frame-pointer -mpreferred-stack-boundary=2 -mregparm=3 -mrtd -malign-data=abi
  -flto -fdata-sections
  -DVEGADRV_REAL_MODE -I${PROJECT_SOURCE_DIR}
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion ${VEGADRV_WERROR_FLAG})

# The probe takes every flag, so a compiler that is not g++ fails here and not
# in the build; -m16 compiles against the 32-bit headers, which come separately.
set(VEGADRV16_PROBE ${CMAKE_BINARY_DIR}/vegadrv16/probe.cpp)
file(WRITE ${VEGADRV16_PROBE} "#include <stdint.h>\n#include <type_traits>\n#include <utility>\n")
execute_process(
  COMMAND ${VEGADRV16_CXX} ${VEGADRV16_FLAGS} -fsyntax-only ${VEGADRV16_PROBE}
  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_VARIABLE probe_errors)
if(NOT probe_result EQUAL 0)
  message(FATAL_ERROR "The 16-bit driver image needs g++ with its 32-bit headers (Debian: apt-get install "
    "g++-multilib); ${VEGADRV16_CXX} cannot compile it. Set VEGADRV16_CXX to such a g++, or configure "
    "with -DVEGADRV_REAL_MODE_IMAGE=OFF.\n${probe_errors}")
endif()
message(STATUS "The 16-bit driver image is compiled with ${VEGADRV16_CXX}")

# The core, and the image's own parts: the seam, the header, the glue.
set(VEGADRV16_SOURCES)
foreach(dir IN LISTS VEGADRV_CORE_DIRS)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND VEGADRV16_SOURCES ${dir_sources})
endforeach()
file(GLOB VEGADRV16_GLUE_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/real_mode/*.cpp
  ${PROJECT_SOURCE_DIR}/entries/real_mode/*.cpp ${PROJECT_SOURCE_DIR}/entries/real_mode/*.S)
list(APPEND VEGADRV16_SOURCES ${VEGADRV16_GLUE_SOURCES})

# The glue's stubs remove the bytes that the core's entry table gives each
# slot; a native tool writes them out.
add_executable(vegadrv16_list_entries entries/real_mode/tools/list_entries.cpp)
target_link_libraries(vegadrv16_list_entries PRIVATE vegadrv_core)
vegadrv_strict_warnings(vegadrv16_list_entries)
add_custom_command(
  OUTPUT ${VEGADRV16_ENTRY_LIST}
  COMMAND vegadrv16_list_entries ${VEGADRV16_ENTRY_LIST}
  DEPENDS vegadrv16_list_entries
  COMMENT "Listing the driver's entries for the 16-bit glue"
  VERBATIM)

# Constant propagation across functions carries the driver's fixed address
# into every routine (the entry thunks name the one driver): 830 bytes less
# code and fewer instructions per call. In two files it costs instructions
# instead (measured on the example board): the bank register's
# read-modify-write, which every bank change runs, comes out one call deeper,
# and the arc band's fill takes more.
set(VEGADRV16_NO_IPA_CP_SOURCES display/banks.cpp primitives/arc_band.cpp)

set(VEGADRV16_OBJECTS)
foreach(source IN LISTS VEGADRV16_SOURCES)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${source})
  set(object ${VEGADRV16_DIR}/${rel}.o)
  get_filename_component(object_dir ${object} DIRECTORY)
  set(extra_flags)
  set(extra_depends)
  if(rel IN_LIST VEGADRV16_NO_IPA_CP_SOURCES)
    set(extra_flags -fno-ipa-cp)
  endif()
  if(source MATCHES "\\.S$")
    set(extra_flags -I${VEGADRV16_DIR})
    set(extra_depends ${VEGADRV16_ENTRY_LIST})
  endif()
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
    COMMAND ${VEGADRV16_CXX} ${VEGADRV16_FLAGS} ${extra_flags} -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source} ${extra_depends} ${CMAKE_CURRENT_LIST_FILE}
    DEPFILE ${object}.d
    COMMENT "Compiling ${rel} (16-bit)"
    VERBATIM)
  list(APPEND VEGADRV16_OBJECTS ${object})
endforeach()

# The link: every section is placed by the script or the link fails, and no
# symbol may stay undefined. objcopy then writes the file as it lies: the MZ
# header and relocations, the code, the data at its own paragraph. The sizes
# the link produced are printed with the native layout beside them.
#
# g++ drives the link, so that the link-time optimiser runs; -nostdlib keeps
# out every start file and library. Two symbols must stay global through it:
# the driver's state (the MZ header records its offset) and the adapter
# description (the header's far pointer names it); everything else may be
# made local and inlined.
set(VEGADRV16_KEPT_SYMBOLS vegadrv16_state _ZN7vegadrv18AdapterDescriptionE)
list(TRANSFORM VEGADRV16_KEPT_SYMBOLS PREPEND "-Wl,--undefined=" OUTPUT_VARIABLE VEGADRV16_KEEP_FLAGS)
add_custom_command(
  OUTPUT ${VEGADRV16_IMAGE}
  COMMAND ${VEGADRV16_CXX} ${VEGADRV16_FLAGS} -static -Wl,--build-id=none,--no-undefined,--fatal-warnings
          -Wl,--orphan-handling=error ${VEGADRV16_KEEP_FLAGS}
          -Wl,-T,${VEGADRV16_LINKER_SCRIPT},-Map=${VEGADRV16_MAP}
          -o ${VEGADRV16_ELF} ${VEGADRV16_OBJECTS}
  COMMAND ${VEGADRV16_OBJCOPY} -O binary -j .mz_header -j .mz_relocations -j .code -j .data
          ${VEGADRV16_ELF} ${VEGADRV16_IMAGE}
  COMMAND ${CMAKE_COMMAND} -DNM=${VEGADRV16_NM} -DELF=${VEGADRV16_ELF} -DIMAGE=${VEGADRV16_IMAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/real_mode_image_sizes.cmake
  DEPENDS ${VEGADRV16_OBJECTS} ${VEGADRV16_LINKER_SCRIPT} ${CMAKE_CURRENT_LIST_FILE}
          ${PROJECT_SOURCE_DIR}/cmake/real_mode_image_sizes.cmake
  COMMENT "Linking the 16-bit driver image vegadrv.exe"
  VERBATIM)

add_custom_target(vegadrv16 ALL DEPENDS ${VEGADRV16_IMAGE})

# `cmake --build <build> --target image-sizes` prints the image's sizes again.
add_custom_target(image-sizes
  COMMAND ${CMAKE_COMMAND} -DNM=${VEGADRV16_NM} -DELF=${VEGADRV16_ELF} -DIMAGE=${VEGADRV16_IMAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/real_mode_image_sizes.cmake
  DEPENDS vegadrv16
  VERBATIM)
