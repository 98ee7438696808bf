# Builds the game for the browser with Debian's Emscripten: the same engine and window over the
# form layer's web backend (TAMLO_UI=web), as a page of our own (ui/web/index.html) with the
# program's tamlo.js and tamlo.wasm beside it.
#
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#
# Test programs that need no page run under node, the build's emulator; the window tests run in a
# page of headless Chromium (tests/window).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(TAMLO_UI web CACHE STRING "Form layer backend" FORCE)

# Emscripten's linker runs node scripts that need Debian's node modules (acorn), which this node
# does not search by itself: every compile and link goes through env with the path set.
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Exceptions are off in Emscripten unless every object and the link ask for them: the engine's
# out-of-memory path and the exception box depend on them. Bulk memory keeps the engine's position
# copies inside the wasm instead of calling out to JavaScript for each one.
set(CMAKE_C_FLAGS_INIT "-fexceptions -mbulk-memory")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -mbulk-memory")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -mbulk-memory")

# Node 18 and later would fetch() the .wasm as a URL: the test programs read it from the file.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
