# The program's icons are made at build time by tools/icons.py, with Debian's /usr/bin/python3 and
# its Pillow (python3-pil): a build without them stops here, saying so, rather than at the first icon.
set(TAMLO_PYTHON /usr/bin/python3)
execute_process(COMMAND ${TAMLO_PYTHON} -c "import PIL.Image"
                RESULT_VARIABLE pillow_missing OUTPUT_QUIET ERROR_QUIET)
if(pillow_missing)
  message(FATAL_ERROR "The icons need ${TAMLO_PYTHON} with Pillow (scripts/deps.sh installs python3-pil)")
endif()
