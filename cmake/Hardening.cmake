# tamlo_hardening, an interface target that tamlo_options carries to every target of the project.
#
# TAMLO_DEB_PACKAGE configures the build the Debian package is made from: the program goes to games/
# (cmake/Install.cmake), and every target is compiled and linked with the hardening Debian builds its
# own packages with: fortified C library calls, stack protection, a read-only relocation table
# bound at start-up, and a position-independent program.
option(TAMLO_DEB_PACKAGE "Build for the Debian package: the program in games/, hardened" OFF)

add_library(tamlo_hardening INTERFACE)

if(TAMLO_DEB_PACKAGE)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)

  # Fortification needs an optimised build; some compilers define it already, hence the -U first.
  target_compile_options(tamlo_hardening INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
    -fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TAMLO_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      target_compile_options(tamlo_hardening INTERFACE ${flag})
    endif()
  endforeach()
  target_link_options(tamlo_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)

  # Every target that links this one is position-independent, and its programs link with -pie.
  check_pie_supported()
  set_property(TARGET tamlo_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
endif()
