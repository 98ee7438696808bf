# Where `cmake --install` puts the program. The desktop entry, the AppStream file and the icons are
# installed by data/.
include(GNUInstallDirs)

if(TARGET tamlo)
  install(TARGETS tamlo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
