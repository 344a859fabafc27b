# Cross-compiles the Windows programs (32-bit, Windows 7 SP1 and later) with Debian's mingw-w64:
#   cmake -S . -B build-win32 -G Ninja --toolchain cmake/mingw-w64-i686.cmake
# The posix flavour of the compilers gives the C++ library its threads (std::thread, std::mutex).
set(ZOTA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
