# The Windows program's size: tamlo_small(TARGET) compiles and links TARGET for a small tamlo.exe
# when TAMLO_SMALL_PROGRAM is set (by default in a build for the Win32 backend with gcc, the
# MinGW-w64 trees): code optimised for size (-Os), one section per function and per datum so that
# the linker drops what nothing calls (--gc-sections), and link-time optimisation, which inlines
# and drops across the files of the form layer and the window. --gc-sections drops little of the
# C++ library's archive members that the link takes: the PE linker keeps every .pdata section (the
# unwind table of a function), and with it the function it describes.
#
# The program's libraries and the program take it (ui/, ui/win32/, window/); the engine does not:
# its search keeps the build type's speed-optimised flags and is linked as compiled, outside the
# link-time optimisation (engine/CMakeLists.txt). With it, the program's std::terminate report
# leaves the C++ library's demangler out (ui/win32/Win32Terminate.cpp). bench/win32/exe_size.sh
# prints the stripped program's size.
if(TAMLO_UI STREQUAL "win32" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(tamlo_small_default ON)
else()
  set(tamlo_small_default OFF)
endif()
option(TAMLO_SMALL_PROGRAM "Build the program's own code (not the engine) for size, with LTO"
       ${tamlo_small_default})

add_library(tamlo_size INTERFACE)
if(TAMLO_SMALL_PROGRAM)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT tamlo_ipo_supported OUTPUT tamlo_ipo_output LANGUAGES CXX)
  if(NOT tamlo_ipo_supported)
    message(FATAL_ERROR "TAMLO_SMALL_PROGRAM needs link-time optimisation: ${tamlo_ipo_output}")
  endif()
  # After the build type's -O2 or -O3, so -Os wins; given to the link too, where the link-time
  # optimisation compiles the code again.
  target_compile_options(tamlo_size INTERFACE -Os -ffunction-sections -fdata-sections)
  target_link_options(tamlo_size INTERFACE -Os LINKER:--gc-sections)
endif()

# tamlo_small(TARGET...): each TARGET built for size when TAMLO_SMALL_PROGRAM is set.
function(tamlo_small)
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE tamlo_size)
    if(TAMLO_SMALL_PROGRAM)
      set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
    endif()
  endforeach()
endfunction()
