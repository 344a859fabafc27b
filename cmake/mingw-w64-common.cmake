# What both mingw-w64 toolchain files share; ZOTA_MINGW_TRIPLET names the target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)
if(ZOTA_MINGW_TRIPLET MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR X86)
endif()

set(CMAKE_C_COMPILER ${ZOTA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOTA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZOTA_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${ZOTA_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZOTA_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${ZOTA_MINGW_TRIPLET}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP ${ZOTA_MINGW_TRIPLET}-strip CACHE FILEPATH "")

# Libraries and headers come from the target's tree only; programs that run during the build
# (man, groff, zip) come from the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${ZOTA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under wine. Debian's `wine` starts 32-bit and 64-bit programs alike (wine32:i386
# for the first, wine64 for the second).
find_program(ZOTA_WINE wine)
if(ZOTA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZOTA_WINE})
endif()
