# The same code as a 64-bit Windows build, so that the Windows layer is tested under 64-bit Wine
# on machines whose kernel cannot run 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QEX_MINGW_PREFIX x86_64-w64-mingw32)
set(QEX_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
