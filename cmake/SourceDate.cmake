# The time a source tree is dated by, in seconds since 1970: SOURCE_DATE_EPOCH when it is set,
# else the time of the last commit. Empty when neither is to be had (a tree without git).
# Everything dated in a build or a package takes its date from here, so that the same commit
# always gives the same bytes.
function(zota_source_date_epoch out source_dir)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    find_program(ZOTA_GIT git)
    if(ZOTA_GIT)
      execute_process(COMMAND ${ZOTA_GIT} -C ${source_dir} log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch "")
  endif()
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
