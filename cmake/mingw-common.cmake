# Shared part of the mingw-w64 toolchains; the including file sets QEX_MINGW_PREFIX and
# QEX_WINE_LOADER. Programs are statically linked so they run on Windows as they are.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${QEX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QEX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QEX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Every test runs under Wine with a prefix of the build tree's own.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wineprefix;${QEX_WINE_LOADER}")
