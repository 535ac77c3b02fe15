# Cross-builds the Windows program with Debian's MinGW-w64 for i686.
set(LUDORIA_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
