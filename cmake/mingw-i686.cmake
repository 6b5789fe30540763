# The product: 32-bit Windows programs built with mingw-w64 (posix threads).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QEX_MINGW_PREFIX i686-w64-mingw32)
set(QEX_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
