# TAMLO_DEB_PACKAGE configures the build the Debian package is made from: the program goes to games/
# (cmake/Install.cmake), and every target is compiled and linked with the hardening Debian builds its
# own packages with: fortified C library calls, stack protection, a read-only relocation table
# bound at start-up, and a position-independent program.
option(TAMLO_DEB_PACKAGE "Build for the Debian package: the program in games/, hardened" OFF)

if(TAMLO_DEB_PACKAGE)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)

  # Fortification needs an optimised build; some compilers define it already, hence the -U first.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TAMLO_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(LINKER:-z,relro LINKER:-z,now)

  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
