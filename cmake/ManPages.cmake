# Run by the build (cmake -P): every manual page at the top of the source tree, written to
# ZOTA_MAN_DIR with its .TH line filled in: @ZOTA_DATE@ becomes the date of the source tree
# (cmake/SourceDate.cmake), @ZOTA_VERSION@ the project's version. A page is rewritten only when
# its text changes, so an unchanged tree leaves the build as it was.
#
#   cmake -DZOTA_SOURCE_DIR=... -DZOTA_MAN_DIR=... -DZOTA_VERSION=... -P cmake/ManPages.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)
zota_source_date_epoch(epoch ${ZOTA_SOURCE_DIR})
if(epoch STREQUAL "")
  # A tree without git and without SOURCE_DATE_EPOCH: the pages take the day of the build.
  # The package refuses such a tree, so this date never reaches it.
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
string(TIMESTAMP date "%Y-%m-%d" UTC)

file(GLOB pages ${ZOTA_SOURCE_DIR}/*.[1-8])
foreach(page IN LISTS pages)
  file(READ ${page} text)
  string(REPLACE "@ZOTA_DATE@" "${date}" text "${text}")
  string(REPLACE "@ZOTA_VERSION@" "${ZOTA_VERSION}" text "${text}")
  get_filename_component(name ${page} NAME)
  set(made ${ZOTA_MAN_DIR}/${name})
  set(old "")
  if(EXISTS ${made})
    file(READ ${made} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${made} "${text}")
  endif()
endforeach()
