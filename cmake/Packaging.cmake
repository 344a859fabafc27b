# What the programs install beside their own install() rules, and the Debian package made from
# all of it by `cpack -G DEB` in the build directory (on Windows builds, the ZIP of
# cmake/WindowsPackaging.cmake instead).
#
# The package holds whatever the install rules install, so a new program comes into it with its
# own install(TARGETS) line and its manual page at the top of the source tree. Its Debian form
# is made on the staged tree by cmake/deb/StageDebian.cmake: manual pages compressed, the
# copyright file and the Debian changelog added.

# Every manual page at the top of the source tree, each in the section its name ends with, as
# cmake/ManPages.cmake writes it into build/man: dated by the last commit (or
# SOURCE_DATE_EPOCH), as the package is, and with the project's version. It runs on every
# build, since a new commit changes the date without touching a file the build knows of.
file(GLOB zota_man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*.[1-8])
set(zota_man_dir ${CMAKE_BINARY_DIR}/man)
set(zota_made_man_pages)
foreach(page ${zota_man_pages})
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[1-8]$" section ${name})
  list(APPEND zota_made_man_pages ${zota_man_dir}/${name})
  if(NOT WIN32)
    install(FILES ${zota_man_dir}/${name} DESTINATION share/man/man${section})
  endif()
endforeach()
add_custom_target(zota_man_pages ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zota_man_dir}
  COMMAND ${CMAKE_COMMAND} -DZOTA_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DZOTA_MAN_DIR=${zota_man_dir}
          -DZOTA_VERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/ManPages.cmake
  BYPRODUCTS ${zota_made_man_pages}
  COMMENT "Dating the manual pages"
  VERBATIM)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
  return()
endif()

install(FILES README.md sample/ZOTA.CFG DESTINATION share/doc/zota)
install(FILES docs/store.md docs/testing.md docs/performance.md DESTINATION share/doc/zota/docs)

# The example unit, for the sysop to edit and enable; installing it enables nothing.
if(EXISTS ${CMAKE_SOURCE_DIR}/contrib/zota-watch.service)
  install(FILES contrib/zota-watch.service DESTINATION lib/systemd/system)
endif()

set(ZOTA_PACKAGE_MAINTAINER "ZOTA maintainers <zota@example.org>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME zota)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "count the messages read per conference on a DOS bulletin board")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ZOTA runs beside a multi-node DOS bulletin board, natively or under a DOS
emulator whose drives are directories of the Linux file system. It keeps,
for every user and message conference, the board's last-read pointer at the
start of a counting period and at the user's last log-off, and reports the
messages read and the readers per conference and the total read per user,
on an 80x25 screen and in a text report file.

It only ever reads the board's files; its own state is a few small text
files in one directory.")
set(CPACK_DEBIAN_PACKAGE_NAME zota)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZOTA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb/StageDebian.cmake)

# Read by StageDebian.cmake (CPack passes on every CPACK_ variable).
set(CPACK_ZOTA_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_ZOTA_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
set(CPACK_ZOTA_SANITIZE "${ZOTA_SANITIZE}")
set(CPACK_ZOTA_STRIP "${CMAKE_STRIP}")

include(CPack)
