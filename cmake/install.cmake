# What `cmake --install` puts under the prefix, and the packages cpack makes
# of it:
#   bin/vegadrv                          the command
#   share/vegadrv/vegadrv.exe            the 16-bit driver image
#   include/vegadrv/                     the public API
#   lib/libvegadrv*.a                    the libraries
#   lib/cmake/vegadrv/                   find_package(vegadrv): vegadrv::vegadrv
#   lib/pkgconfig/vegadrv.pc             pkg-config --cflags --libs vegadrv
#   share/doc/vegadrv/                   the licence, the README, the example scripts
# The `uninstall` target removes what the last install wrote, by its manifest.
include(CMakePackageConfigHelpers)

set(VEGADRV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vegadrv)
set(VEGADRV_IMAGE_DIR ${CMAKE_INSTALL_DATADIR}/vegadrv)

install(TARGETS vegadrv
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vegadrv_host vegadrv_core vegadrv_seam vegadrv_machine
  EXPORT vegadrvTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/vegadrv DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET vegadrv16)
  install(FILES ${VEGADRV16_IMAGE} DESTINATION ${VEGADRV_IMAGE_DIR})
endif()
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)  # where Debian looks
install(FILES examples/box.vgs examples/board.vgs DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(DIRECTORY examples/embed DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

install(EXPORT vegadrvTargets NAMESPACE vegadrv:: DESTINATION ${VEGADRV_CMAKE_DIR})
set(VEGADRV_IMAGE_FILE ${VEGADRV_IMAGE_DIR}/vegadrv.exe)
configure_package_config_file(cmake/vegadrvConfig.cmake.in ${CMAKE_BINARY_DIR}/package/vegadrvConfig.cmake
  INSTALL_DESTINATION ${VEGADRV_CMAKE_DIR}
  PATH_VARS VEGADRV_IMAGE_FILE)
# Before 1.0 a minor version may change the API.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/vegadrvConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/vegadrvConfig.cmake ${CMAKE_BINARY_DIR}/package/vegadrvConfigVersion.cmake
  DESTINATION ${VEGADRV_CMAKE_DIR})

if(VEGADRV_HAS_X86_CPU)
  set(VEGADRV_PC_LIBS_X86 " -lunicorn")
endif()
# The prefix from the file's own place, so that the installed tree can move.
file(RELATIVE_PATH VEGADRV_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" VEGADRV_PC_TO_PREFIX "${VEGADRV_PC_TO_PREFIX}")
configure_file(cmake/vegadrv.pc.in ${CMAKE_BINARY_DIR}/package/vegadrv.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/vegadrv.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what the last install wrote"
  VERBATIM)

set(CPACK_PACKAGE_NAME vegadrv)
set(CPACK_PACKAGE_VENDOR "the vegadrv developers")
set(CPACK_PACKAGE_CONTACT "the vegadrv developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "A display driver for a 1024 x 768 16-colour adapter, its emulated PC, and a command that replays host calls")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The command's shared libraries come from dpkg-shlibdeps; a program that
# embeds the static libraries needs the headers and libraries they link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpng-dev")
if(VEGADRV_HAS_X86_CPU)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libunicorn-dev")
endif()
include(CPack)
