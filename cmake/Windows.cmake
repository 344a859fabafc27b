# The Windows build (mingw-w64, see cmake/mingw-w64-*.cmake): Windows 7 SP1's API and no newer,
# programs linked statically (a sysop copies the .exe files and nothing else), and the libraries
# that Debian ships for Linux only, built here from their sources with the same compiler:
# GoogleTest from the googletest package, SQLite from its single-file source
# (tools/windows-sqlite), nlohmann_json's headers as they are.

add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE NOMINMAX
                        WIN32_LEAN_AND_MEAN)
add_link_options(-static -static-libgcc -static-libstdc++)
# The 32-bit programs compute in SSE2's doubles and floats, as the 64-bit and Linux ones do:
# the x87 unit keeps intermediate values at 80 bits, so a date number, a sum of the statistics
# or a parsed number could round otherwise and print otherwise. Windows calls code with the
# stack aligned to 4 bytes only: functions that spill SSE values align it themselves.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL X86)
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
endif()
# zota.exe, not zota: the build directory holds what the ZIP holds.
set(CMAKE_EXECUTABLE_SUFFIX .exe)

# A library built from someone else's source keeps its own warnings: ours (and -Werror) are for
# our code.
function(zota_third_party_target target)
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS "")
  target_compile_options(${target} PRIVATE -w)
endfunction()

# nlohmann_json is headers only, the same for every target; its directory is not put on the
# include path itself, since /usr/include holds the Linux C library's headers too.
find_path(ZOTA_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(NOT ZOTA_NLOHMANN_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: apt-get install nlohmann-json3-dev")
endif()
set(zota_json_include ${CMAKE_BINARY_DIR}/third_party/nlohmann_json/include)
file(COPY ${ZOTA_NLOHMANN_JSON_INCLUDE}/nlohmann DESTINATION ${zota_json_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${zota_json_include}
  INTERFACE_INCLUDE_DIRECTORIES ${zota_json_include})

# SQLite: the version Linux links, compiled from its single-file source into the programs. The
# source lies outside the tree; tools/windows-sqlite makes it (from Debian's source package) when
# it is not there yet.
set(ZOTA_SQLITE_VERSION 3.40.1)
if(DEFINED ENV{XDG_CACHE_HOME})
  set(zota_cache $ENV{XDG_CACHE_HOME}/zota)
elseif(DEFINED ENV{HOME})
  set(zota_cache $ENV{HOME}/.cache/zota)
else()
  set(zota_cache ${CMAKE_BINARY_DIR})
endif()
set(ZOTA_SQLITE_AMALGAMATION ${zota_cache}/sqlite-${ZOTA_SQLITE_VERSION}
    CACHE PATH "Directory of SQLite ${ZOTA_SQLITE_VERSION}'s sqlite3.c and sqlite3.h (Windows)")
if(NOT EXISTS ${ZOTA_SQLITE_AMALGAMATION}/sqlite3.c)
  message(STATUS "Making SQLite's single-file source in ${ZOTA_SQLITE_AMALGAMATION}")
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/tools/windows-sqlite ${ZOTA_SQLITE_AMALGAMATION}
    RESULT_VARIABLE zota_sqlite_result OUTPUT_QUIET)
  if(NOT zota_sqlite_result EQUAL 0 OR NOT EXISTS ${ZOTA_SQLITE_AMALGAMATION}/sqlite3.c)
    message(FATAL_ERROR
      "SQLite ${ZOTA_SQLITE_VERSION}'s sqlite3.c is not in ${ZOTA_SQLITE_AMALGAMATION} and "
      "tools/windows-sqlite could not make it (its messages are above). Run "
      "`tools/install-deps --ci` (a deb-src line, tcl), then `tools/windows-sqlite "
      "${ZOTA_SQLITE_AMALGAMATION}`, or give -DZOTA_SQLITE_AMALGAMATION=DIR naming a directory "
      "with SQLite ${ZOTA_SQLITE_VERSION}'s sqlite3.c and sqlite3.h.")
  endif()
endif()
file(STRINGS ${ZOTA_SQLITE_AMALGAMATION}/sqlite3.h zota_sqlite_version_line
     REGEX "^#define SQLITE_VERSION +\"")
if(NOT zota_sqlite_version_line MATCHES "\"${ZOTA_SQLITE_VERSION}\"")
  message(FATAL_ERROR "${ZOTA_SQLITE_AMALGAMATION}/sqlite3.h is not SQLite ${ZOTA_SQLITE_VERSION}: "
                      "${zota_sqlite_version_line}")
endif()
enable_language(C)
add_library(zota_sqlite3 STATIC ${ZOTA_SQLITE_AMALGAMATION}/sqlite3.c)
zota_third_party_target(zota_sqlite3)
# No extension is ever loaded.
target_compile_definitions(zota_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION)
target_include_directories(zota_sqlite3 SYSTEM INTERFACE ${ZOTA_SQLITE_AMALGAMATION})
add_library(SQLite::SQLite3 ALIAS zota_sqlite3)

# GoogleTest for the tests, when they are built: Debian's source, this compiler. The tests run
# under CMAKE_CROSSCOMPILING_EMULATOR (wine), discovery included.
macro(zota_windows_googletest)
  set(ZOTA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (Windows)")
  if(EXISTS ${ZOTA_GOOGLETEST_SOURCE}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${ZOTA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(library gtest gtest_main gmock gmock_main)
      zota_third_party_target(${library})
      if(NOT TARGET GTest::${library})
        add_library(GTest::${library} ALIAS ${library})
      endif()
    endforeach()
    set(GTest_FOUND TRUE)
  else()
    set(GTest_FOUND FALSE)
  endif()
endmacro()
