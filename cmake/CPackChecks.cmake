# Read by cpack for each generator it runs (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_TAMLO_DEB_PACKAGE)
  message(FATAL_ERROR "The Debian package is made from a build tree configured with "
                      "-DTAMLO_DEB_PACKAGE=ON, which puts the program in /usr/games and hardens it.")
endif()
