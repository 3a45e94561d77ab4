# Cross-builds 64-bit Windows programs with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
# The programs link statically, so they need no MinGW DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ADIF2TABULON_MINGW x86_64-w64-mingw32)
# The posix variant: the standard library's threads without a DLL of their own to ship.
set(CMAKE_C_COMPILER ${ADIF2TABULON_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ADIF2TABULON_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ADIF2TABULON_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ADIF2TABULON_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
