# The page made installable and playable offline: the web app manifest, the game's icon as PNG at
# the sizes browsers ask for (scaled from the program's picture), and the service worker that keeps
# every file of the page. Included by Page.cmake once TAMLO_PAGE_FILES lists the page's other files;
# adds its own to that list.
set(TAMLO_WEB_ICON_SIZES 32 192 512)
set(icons)
foreach(size IN LISTS TAMLO_WEB_ICON_SIZES)
  set(icon ${TAMLO_PAGE_DIR}/tamlo-${size}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAMLO_PAGE_DIR}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/icons.py png ${TAMLO_MAINICON_PICTURE} ${icon} ${size}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/icons.py ${TAMLO_MAINICON_PICTURE}
    COMMENT "Scaling the game's icon to ${size} x ${size} for the page"
    VERBATIM)
  list(APPEND icons ${icon})
endforeach()
configure_file(${TAMLO_WEB_DIR}/tamlo.webmanifest ${TAMLO_PAGE_DIR}/tamlo.webmanifest COPYONLY)
list(APPEND TAMLO_PAGE_FILES ${icons} ${TAMLO_PAGE_DIR}/tamlo.webmanifest)

# The service worker caches the page's address itself and every file beside it.
set(TAMLO_WEB_CACHED_FILES "'./'")
foreach(file IN LISTS TAMLO_PAGE_FILES)
  get_filename_component(name ${file} NAME)
  string(APPEND TAMLO_WEB_CACHED_FILES ", '${name}'")
endforeach()
configure_file(${TAMLO_WEB_DIR}/service-worker.js.in ${TAMLO_PAGE_DIR}/service-worker.js @ONLY)
list(APPEND TAMLO_PAGE_FILES ${TAMLO_PAGE_DIR}/service-worker.js)
