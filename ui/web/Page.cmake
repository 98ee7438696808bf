# The page: the program tamlo.js and tamlo.wasm, our own index.html and tamlo.css, and the designed
# face converted into a font the browser draws (with its licence), gathered in page/ of the build
# tree by the target tamlo_page. Included once the program's target exists.
set(TAMLO_WEB_DIR ${PROJECT_SOURCE_DIR}/ui/web)
set(TAMLO_PAGE_DIR ${PROJECT_BINARY_DIR}/page)

# The program suspends in its waits (the imports written with EM_ASYNC_JS, which Emscripten's own
# list of waiting imports takes in); its whole-program analysis instruments every function that can
# be on the stack then, counting every indirect call and exception trampoline as one that can wait.
# asyncify-remove.txt takes out what never is: the making of the form from its resource (the
# parser, the controls' constructors, the handlers wired by name, the tab order), which runs before
# the loop does and calls nothing that waits; a function there that did wait would trap. The
# page's own script sets Module.thisProgram alone, and every browser it runs in has a TextDecoder.
# Any warning of emcc or of the linker fails the link.
set_target_properties(tamlo PROPERTIES SUFFIX .js)
target_link_options(tamlo PRIVATE
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_REMOVE=@${TAMLO_WEB_DIR}/asyncify-remove.txt"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s FILESYSTEM=0"
  "SHELL:-s MALLOC=emmalloc"
  "SHELL:-s INCOMING_MODULE_JS_API=[thisProgram]"
  "SHELL:-s TEXTDECODER=2"
  "-Werror"
  "-Wl,--fatal-warnings")
set_property(TARGET tamlo APPEND PROPERTY LINK_DEPENDS ${TAMLO_WEB_DIR}/asyncify-remove.txt)

set(TAMLO_PAGE_FILES
  ${TAMLO_PAGE_DIR}/index.html
  ${TAMLO_PAGE_DIR}/tamlo.css
  ${TAMLO_PAGE_DIR}/tamlo.js
  ${TAMLO_PAGE_DIR}/tamlo.wasm
  ${TAMLO_PAGE_DIR}/ms-sans-serif-13.ttf
  ${TAMLO_PAGE_DIR}/ms-sans-serif-13.LICENSE.txt)
add_custom_command(
  OUTPUT ${TAMLO_PAGE_DIR}/index.html ${TAMLO_PAGE_DIR}/tamlo.css ${TAMLO_PAGE_DIR}/tamlo.js
         ${TAMLO_PAGE_DIR}/tamlo.wasm ${TAMLO_PAGE_DIR}/ms-sans-serif-13.ttf
         ${TAMLO_PAGE_DIR}/ms-sans-serif-13.LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAMLO_PAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${TAMLO_WEB_DIR}/index.html ${TAMLO_WEB_DIR}/tamlo.css
          $<TARGET_FILE:tamlo> $<TARGET_FILE_DIR:tamlo>/tamlo.wasm ${TAMLO_WEB_FONT_FILES}
          ${TAMLO_PAGE_DIR}
  DEPENDS tamlo tamlo_web_font ${TAMLO_WEB_FONT_FILES} ${TAMLO_WEB_DIR}/index.html
          ${TAMLO_WEB_DIR}/tamlo.css
  COMMENT "Gathering the page in ${TAMLO_PAGE_DIR}"
  VERBATIM)
# The manifest, the icons and the service worker, which lists every file above.
include(${TAMLO_WEB_DIR}/Offline.cmake)
add_custom_target(tamlo_page ALL DEPENDS ${TAMLO_PAGE_FILES})
