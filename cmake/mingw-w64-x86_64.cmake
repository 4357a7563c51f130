# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64). The POSIX
# threads flavour of the compilers is the one whose standard library has std::thread,
# std::jthread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DRELKO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DRELKO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRELKO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DRELKO_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW sysroot only; programs (pkg-config, the resource
# compiler) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DRELKO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry their compiler's runtime (libstdc++, libgcc, winpthread) inside, so that
# Wine and a bare Windows run them without DLLs copied beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and the tools run on the build machine through Wine (Debian's wine64 keeps its loader in
# /usr/lib/wine), with a Wine folder of the build tree's own.
find_program(DRELKO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(DRELKO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_CURRENT_LIST_DIR}/wine-run ${DRELKO_WINE} ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
