# The web release, in a build for the browser (TAMLO_UI web): the zip tamlo-VERSION-web.zip at the
# top of the build tree, holding the page's files as any static web server serves them (the page,
# the program, the font with its licence, the manifest, the icons and the service worker) and the
# game's licence, LICENSE.txt; and, with the tests, the test that unpacks it and plays it.
if(NOT (TARGET tamlo_page AND TAMLO_UI STREQUAL "web"))
  return()
endif()

find_program(TAMLO_ZIP zip REQUIRED)
set(TAMLO_WEB_ZIP ${PROJECT_BINARY_DIR}/tamlo-${PROJECT_VERSION}-web.zip)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/web/LICENSE.txt COPYONLY)

add_custom_command(
  OUTPUT ${TAMLO_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TAMLO_WEB_ZIP}
  # -X: no Unix owners or times beyond the DOS ones; -j: the files at the top of the zip.
  COMMAND ${TAMLO_ZIP} -q -X -j ${TAMLO_WEB_ZIP} ${TAMLO_PAGE_FILES} ${PROJECT_BINARY_DIR}/web/LICENSE.txt
  DEPENDS tamlo_page ${TAMLO_PAGE_FILES} ${PROJECT_BINARY_DIR}/web/LICENSE.txt
  COMMENT "Packing ${TAMLO_WEB_ZIP}"
  VERBATIM)
add_custom_target(tamlo_web_zip ALL DEPENDS ${TAMLO_WEB_ZIP})

if(BUILD_TESTING)
  add_test(NAME e2e.web_zip
           COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/e2e/web/zip_web.py ${TAMLO_WEB_ZIP}
                   ${TAMLO_PAGE_DIR} ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/window/TForm1.form)
  set_tests_properties(e2e.web_zip PROPERTIES TIMEOUT 300)
endif()
