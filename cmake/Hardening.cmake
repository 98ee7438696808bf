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

  # Debian's own source of the flags, with every hardening feature it knows; its -g -O2 left out,
  # as the build type sets the optimisation. Its -ffile-prefix-map, taken in the source tree, writes
  # source paths relative to it.
  find_program(TAMLO_DPKG_BUILDFLAGS dpkg-buildflags)
  if(TAMLO_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${TAMLO_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      message(STATUS "Hardening ${kind} from dpkg-buildflags: ${flags}")
      if(kind STREQUAL "LDFLAGS")
        target_link_options(tamlo_hardening INTERFACE ${flags})
      else()
        target_compile_options(tamlo_hardening INTERFACE ${flags})
      endif()
    endforeach()
  else()
    # Without dpkg, the same set by hand. Fortification needs an optimised build; some compilers
    # define it already, hence the -U first.
    target_compile_options(tamlo_hardening INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
      -fstack-protector-strong -Wformat -Werror=format-security)
    target_link_options(tamlo_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
  endif()
  # What Debian 12's dpkg-buildflags does not give yet and its later versions do, where the
  # compiler has it.
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TAMLO_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      target_compile_options(tamlo_hardening INTERFACE ${flag})
    endif()
  endforeach()

  # Every target that links this one is position-independent, and its programs link with -pie.
  check_pie_supported()
  set_property(TARGET tamlo_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
endif()
