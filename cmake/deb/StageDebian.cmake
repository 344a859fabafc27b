# Run by CPack on the staged tree of the Debian package, after the install rules and before the
# package is made (CPACK_PRE_BUILD_SCRIPTS): what Debian asks of a package beyond the install.
# Every file it makes is the same for the same source tree, so two builds give the same package.

if(CPACK_ZOTA_SANITIZE)
  message(FATAL_ERROR "This build is instrumented (ZOTA_SANITIZE=ON); "
                      "package a build configured with -DCMAKE_BUILD_TYPE=Release.")
endif()
if(NOT CPACK_ZOTA_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  message(WARNING "Packaging a build of type '${CPACK_ZOTA_BUILD_TYPE}'; "
                  "configure with -DCMAKE_BUILD_TYPE=Release for the package.")
endif()

find_program(ZOTA_GZIP gzip REQUIRED)
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/${CPACK_DEBIAN_PACKAGE_NAME}")

# The install rules strip the programs; what strip leaves besides (the compiler's .comment) is
# of no use in a package either.
file(GLOB programs LIST_DIRECTORIES false "${usr}/bin/*")
foreach(program IN LISTS programs)
  file(READ ${program} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_ZOTA_STRIP} --remove-section=.comment --remove-section=.note
                            ${program} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "strip ${program} failed: ${status}")
    endif()
  endif()
endforeach()

# gzip -9n: the best compression, and no name or time stamp in the header, so the bytes depend
# on the content alone.
function(zota_compress file)
  execute_process(COMMAND ${ZOTA_GZIP} -9nf ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed: ${status}")
  endif()
endfunction()

# Manual pages are read compressed; so are documents over 4 kB, except the copyright file.
file(GLOB_RECURSE pages LIST_DIRECTORIES false "${usr}/share/man/*")
list(FILTER pages EXCLUDE REGEX "\\.gz$")
foreach(page IN LISTS pages)
  zota_compress(${page})
endforeach()
file(GLOB_RECURSE docs LIST_DIRECTORIES false "${doc}/*")
foreach(file IN LISTS docs)
  file(SIZE ${file} size)
  if(size GREATER 4096 AND NOT file MATCHES "\\.gz$")
    zota_compress(${file})
  endif()
endforeach()

# The Debian changelog is dated by the last commit, and so is every file in the package, unless
# SOURCE_DATE_EPOCH says otherwise: the same commit always gives the same package, byte for byte.
# The manual pages were dated alike by the build (cmake/ManPages.cmake).
include(${CPACK_ZOTA_SOURCE_DIR}/cmake/SourceDate.cmake)
zota_source_date_epoch(epoch ${CPACK_ZOTA_SOURCE_DIR})
if(epoch STREQUAL "")
  message(FATAL_ERROR "The package is dated by the last commit: package a git checkout "
                      "(with git installed), or set SOURCE_DATE_EPOCH.")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC) # from SOURCE_DATE_EPOCH
set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
file(WRITE ${doc}/changelog.Debian
     "${CPACK_DEBIAN_PACKAGE_NAME} (${version}) unstable; urgency=medium\n"
     "\n"
     "  * Package of ZOTA ${CPACK_PACKAGE_VERSION}, built from its source tree by CPack.\n"
     "\n"
     " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
zota_compress(${doc}/changelog.Debian)

configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${doc}/copyright COPYONLY)

# Modes as Debian wants them, whatever the umask of the build: the install rules set the modes
# of what they install, but not of the directories they make.
file(GLOB_RECURSE made LIST_DIRECTORIES false "${doc}/*" "${usr}/share/man/*")
file(CHMOD ${made} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${usr}/*")
foreach(entry IN LISTS usr entries)
  if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
    file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
