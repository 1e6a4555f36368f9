# Installs the build into a prefix of its own, builds examples/embed/ from
# the installed copy against the installed package alone (find_package, and
# again through pkg-config), runs it, compares its PNG with the installed
# command's of the same script, installs again over the first install and
# uninstalls, which must leave nothing behind. Run as
#   cmake -DBUILD_DIR=<build> -DCXX=<compiler> -DGENERATOR=<generator> ... -P cmake/check_install.cmake
set(work ${BUILD_DIR}/install-check)
set(prefix ${work}/prefix)
set(manifest ${BUILD_DIR}/install_manifest.txt)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}\nexited with ${status}:\n${out}")
  endif()
endfunction()

function(expect_same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# The test's install writes the build's manifest; an earlier one is kept.
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${work}/earlier_manifest.txt)
endif()
function(restore_manifest)
  if(EXISTS ${work}/earlier_manifest.txt)
    file(RENAME ${work}/earlier_manifest.txt ${manifest})
  else()
    file(REMOVE ${manifest})
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(COPY_FILE ${manifest} ${work}/install_manifest.txt)

set(expected
  ${BINDIR}/vegadrv
  ${INCLUDEDIR}/vegadrv/vegadrv.hpp
  ${LIBDIR}/libvegadrv.a ${LIBDIR}/libvegadrv_core.a ${LIBDIR}/libvegadrv_seam.a ${LIBDIR}/libvegadrv_machine.a
  ${LIBDIR}/cmake/vegadrv/vegadrvConfig.cmake ${LIBDIR}/cmake/vegadrv/vegadrvConfigVersion.cmake
  ${LIBDIR}/cmake/vegadrv/vegadrvTargets.cmake
  ${LIBDIR}/pkgconfig/vegadrv.pc
  ${DOCDIR}/LICENSE ${DOCDIR}/examples/box.vgs ${DOCDIR}/examples/embed/CMakeLists.txt)
if(HAS_IMAGE)
  list(APPEND expected ${DATADIR}/vegadrv/vegadrv.exe)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
# The public header is the only one installed.
file(GLOB_RECURSE headers RELATIVE ${prefix}/${INCLUDEDIR} ${prefix}/${INCLUDEDIR}/*)
if(NOT headers STREQUAL "vegadrv/vegadrv.hpp")
  message(FATAL_ERROR "the install's headers are ${headers}, not vegadrv/vegadrv.hpp alone")
endif()

# The example, from the installed copy, against the installed package.
set(embed_source ${prefix}/${DOCDIR}/examples/embed)
run(${CMAKE_COMMAND} -S ${embed_source} -B ${work}/embed -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run(${CMAKE_COMMAND} --build ${work}/embed)
run(${work}/embed/embed ${work}/embed.png)
run(${prefix}/${BINDIR}/vegadrv run --png ${work}/box.png ${prefix}/${DOCDIR}/examples/box.vgs)
expect_same(${work}/embed.png ${work}/box.png)
if(HAS_X86_CPU AND HAS_IMAGE)
  run(${prefix}/${BINDIR}/vegadrv run --cpu x86 --image ${prefix}/${DATADIR}/vegadrv/vegadrv.exe
    --png ${work}/box-x86.png ${prefix}/${DOCDIR}/examples/box.vgs)
  expect_same(${work}/box-x86.png ${work}/box.png)
endif()

# The same program through pkg-config.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs vegadrv RESULT_VARIABLE status OUTPUT_VARIABLE flags
    ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs vegadrv: ${error}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
  run(${CXX} ${embed_source}/embed.cpp ${flags} ${link_flags} -o ${work}/embed-pc)
  run(${work}/embed-pc ${work}/embed-pc.png)
  expect_same(${work}/embed-pc.png ${work}/box.png)
endif()

# A second install replaces the first; uninstalling by the manifest leaves
# nothing.
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(COPY_FILE ${manifest} ${work}/install_manifest.txt)
restore_manifest()
run(${CMAKE_COMMAND} -DMANIFEST=${work}/install_manifest.txt -P ${SOURCE_DIR}/cmake/uninstall.cmake)
file(GLOB_RECURSE left ${prefix}/*)
foreach(folder ${INCLUDEDIR}/vegadrv ${LIBDIR}/cmake/vegadrv ${DATADIR}/vegadrv ${DOCDIR})
  if(EXISTS ${prefix}/${folder})
    list(APPEND left ${prefix}/${folder})
  endif()
endforeach()
if(left)
  message(FATAL_ERROR "uninstalling left ${left}")
endif()
message(STATUS "installed, embedded, reinstalled and uninstalled cleanly")
