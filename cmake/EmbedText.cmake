# tamlo_embed_text(TARGET FILE SYMBOL): compiles the text file FILE into TARGET as
# `extern const char SYMBOL[]`, read again whenever the file changes.
function(tamlo_embed_text target file symbol)
  get_filename_component(source ${file} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} TAMLO_EMBEDDED_TEXT)
  set(TAMLO_EMBEDDED_SYMBOL ${symbol})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/EmbeddedText.cpp.in ${generated} @ONLY)
  target_sources(${target} PRIVATE ${generated})
endfunction()
