# Cross-builds the game as a native 64-bit Windows program with MinGW-w64 (the posix thread model,
# so that std::thread and std::mutex work), linked statically into one self-contained .exe.
# Programs the build runs itself (the tests, through ctest) run under Wine: cmake/wine-run.sh gives
# them a Wine prefix of their own inside the build tree.
#
# The presets windows and win32-test (CMakePresets.json) build with it:
#   cmake --preset windows && cmake --build --preset windows
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAMLO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAMLO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAMLO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAMLO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAMLO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debug information as DWARF 4: Wine's debugger (winedbg, Wine 8) reads no DWARF 5, which is
# gcc 12's default, and finds no symbols at all in a program built with it. Only the trees built
# with debug information get it (win32-test is RelWithDebInfo); Release stays without. CMake adds
# its own -g after these, which keeps the version.
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_DEBUG_INIT -gdwarf-4)
  set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO_INIT -gdwarf-4)
endforeach()

# No DLL of the compiler's run time (libstdc++, libgcc, winpthread) beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The build tree's own Wine prefix, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
