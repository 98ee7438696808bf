# A Debian package of everything `cmake --install` puts in place: `cpack -G DEB` in the build tree.
set(CPACK_PACKAGE_NAME tamlo)
set(CPACK_PACKAGE_VENDOR "Kelmar")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line up four discs on an upright grid")
set(CPACK_PACKAGE_DESCRIPTION "Two sides take turns dropping discs into the columns of an upright grid,\n\
and the first to line up four discs across, up or along a diagonal wins. Play against the\n\
computer, against a friend sharing the mouse, or watch the computer play itself.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamlo Packagers <packagers@tamlo.invalid>")
# The package's dependencies are read from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
