# tamlo_embed_text(TARGET FILE SYMBOL): compiles the text file FILE into TARGET as
# `extern const char SYMBOL[]`. The C++ source is written by a step of the build, which runs again
# whenever FILE changes: editing it rebuilds TARGET without configuring the tree again.
#
# The same file, run as a script (cmake -DTAMLO_EMBED_INPUT=FILE -DTAMLO_EMBED_OUTPUT=SOURCE
# -DTAMLO_EMBED_SYMBOL=SYMBOL -P EmbedText.cmake), is that step: it writes SOURCE from FILE.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${TAMLO_EMBED_INPUT} TAMLO_EMBEDDED_TEXT)
  # The text goes into a raw string literal, which its closing sequence would end early.
  string(FIND "${TAMLO_EMBEDDED_TEXT}" ")tamlo_embedded\"" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${TAMLO_EMBED_INPUT} holds )tamlo_embedded\", which cannot be embedded")
  endif()
  set(TAMLO_EMBEDDED_SYMBOL ${TAMLO_EMBED_SYMBOL})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/EmbeddedText.cpp.in ${TAMLO_EMBED_OUTPUT} @ONLY)
  # configure_file keeps an unchanged file's time, and the build would then run this step each time.
  file(TOUCH ${TAMLO_EMBED_OUTPUT})
  return()
endif()

function(tamlo_embed_text target file symbol)
  get_filename_component(source ${file} ABSOLUTE)
  set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbeddedText.cpp.in)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DTAMLO_EMBED_INPUT=${source} -DTAMLO_EMBED_OUTPUT=${generated}
            -DTAMLO_EMBED_SYMBOL=${symbol} -P ${script}
    DEPENDS ${source} ${template} ${script}
    COMMENT "Embedding ${file} as ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
endfunction()
