# Run by the Windows build (cmake -P): the texts of the Windows ZIP, with DOS line ends (CR LF)
# so that every Windows editor shows their lines: each manual page (as dated in ZOTA_MAN_DIR)
# rendered as plain text by groff into ZOTA_TEXT_DIR/NAME.txt, and README.md as README.txt.
# A text is rewritten only when it changes.
#
#   cmake -DZOTA_GROFF=... -DZOTA_SOURCE_DIR=... -DZOTA_MAN_DIR=... -DZOTA_TEXT_DIR=...
#         -DZOTA_PAGES="zota.1;..." -P cmake/WindowsTexts.cmake

cmake_minimum_required(VERSION 3.25)

function(zota_write_dos_text path text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(old "")
  if(EXISTS ${path})
    file(READ ${path} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${path} "${text}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${ZOTA_TEXT_DIR})
foreach(page IN LISTS ZOTA_PAGES)
  string(REGEX REPLACE "\\.[1-8]$" "" name ${page})
  # Plain ASCII within 80 columns: no bold or underline by overstriking, no escape sequences.
  execute_process(
    COMMAND ${ZOTA_GROFF} -t -man -Tascii -P-cbou -rLL=78n ${ZOTA_MAN_DIR}/${page}
    OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "groff could not render ${page}: ${errors}")
  endif()
  zota_write_dos_text(${ZOTA_TEXT_DIR}/${name}.txt "${text}")
endforeach()
file(READ ${ZOTA_SOURCE_DIR}/README.md readme)
zota_write_dos_text(${ZOTA_TEXT_DIR}/README.txt "${readme}")
