# Where `cmake --install` puts the program: bin/ as for any program, or games/ in the build the
# Debian package is made from, as Debian wants of games. The desktop entry, the AppStream file, the
# icons, the manual page, the copyright file and the changelog are installed by data/.
include(GNUInstallDirs)

if(TAMLO_DEB_PACKAGE)
  set(TAMLO_PROGRAM_DIR games)
else()
  set(TAMLO_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
endif()

if(TARGET tamlo)
  install(TARGETS tamlo RUNTIME DESTINATION ${TAMLO_PROGRAM_DIR})
endif()
