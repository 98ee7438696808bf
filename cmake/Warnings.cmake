# One interface target carries the warning flags; every target of the project links it.
add_library(tamlo_warnings INTERFACE)
target_compile_options(tamlo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  $<$<BOOL:${TAMLO_WERROR}>:-Werror>)
