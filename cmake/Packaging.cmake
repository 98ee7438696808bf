# A Debian package of everything `cmake --install` puts in place: `cpack -G DEB` in a build tree
# configured with -DTAMLO_DEB_PACKAGE=ON (cmake/Hardening.cmake), which lintian passes without a
# remark.
set(CPACK_PACKAGE_NAME tamlo)
set(CPACK_PACKAGE_VENDOR "Kelmar")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line up four discs on an upright grid")
# Debian's tools show the description on 80-column terminals: no line may be longer.
set(CPACK_PACKAGE_DESCRIPTION "\
Two sides take turns dropping discs into the columns of an upright grid, and\n\
the first to line up four discs across, up or along a diagonal wins. Play\n\
against the computer, against a friend sharing the mouse, or watch the\n\
computer play itself.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories in the package are rwxr-xr-x whatever the umask of whoever builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamlo Packagers <packagers@tamlo.invalid>")
# The package's dependencies are read from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform plugin: without it the program runs through XWayland with a warning at
# every start, and does not start at all where QT_QPA_PLATFORM=wayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-wine")

# cpack refuses to make the Debian package from a tree not configured for it (program in bin/,
# not hardened).
set(CPACK_TAMLO_DEB_PACKAGE ${TAMLO_DEB_PACKAGE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackChecks.cmake)

include(CPack)
