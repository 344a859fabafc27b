# The Windows ZIP, zota-VERSION-win64.zip or -win32.zip (`cmake --build build-win64 --target
# package`): the three programs, README and the manual pages as text with DOS line ends, and a
# sample ZOTA.CFG with drive-letter paths. Included by cmake/Packaging.cmake, which has made the
# dated manual pages (zota_man_pages) by then.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(zota_windows_flavour win64)
else()
  set(zota_windows_flavour win32)
endif()

# The pages of the programs in the ZIP (zota-board's stays out, as the program does).
set(zota_windows_pages zota.1 zota-watch.1 zota-report.1)
set(zota_text_dir ${CMAKE_BINARY_DIR}/windows-texts)
set(zota_windows_texts ${zota_text_dir}/README.txt)
foreach(page ${zota_windows_pages})
  string(REGEX REPLACE "\\.[1-8]$" ".txt" text ${page})
  list(APPEND zota_windows_texts ${zota_text_dir}/${text})
endforeach()
find_program(ZOTA_GROFF groff)
if(NOT ZOTA_GROFF)
  message(FATAL_ERROR "groff not found: the Windows ZIP holds the manual pages as text "
                      "(apt-get install groff-base)")
endif()
add_custom_target(zota_windows_texts ALL
  COMMAND ${CMAKE_COMMAND} -DZOTA_GROFF=${ZOTA_GROFF} -DZOTA_SOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DZOTA_MAN_DIR=${zota_man_dir} -DZOTA_TEXT_DIR=${zota_text_dir}
          "-DZOTA_PAGES=${zota_windows_pages}" -P ${CMAKE_SOURCE_DIR}/cmake/WindowsTexts.cmake
  BYPRODUCTS ${zota_windows_texts}
  COMMENT "Writing README and the manual pages as DOS text"
  VERBATIM)
add_dependencies(zota_windows_texts zota_man_pages)

install(FILES ${zota_windows_texts} DESTINATION .)
install(FILES sample/windows/ZOTA.CFG DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME zota)
set(CPACK_PACKAGE_FILE_NAME zota-${PROJECT_VERSION}-${zota_windows_flavour})
# Unpacked, the ZIP gives one folder of that name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
