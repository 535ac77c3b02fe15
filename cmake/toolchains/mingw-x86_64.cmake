# Cross-builds the Windows program with Debian's MinGW-w64 for x86_64.
set(LUDORIA_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
