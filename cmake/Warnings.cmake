# One interface target carries the warning flags; tamlo_options (cmake/Options.cmake) carries it to
# every target of the project. The set is chosen per compiler, so that each one checks as much as
# the others do in its own words, and TAMLO_WERROR makes every warning an error under each of them.
add_library(tamlo_warnings INTERFACE)

# clang-cl reports itself as Clang but takes MSVC's options.
set(tamlo_msvc_like
  "$<OR:$<CXX_COMPILER_ID:MSVC>,$<STREQUAL:${CMAKE_CXX_COMPILER_FRONTEND_VARIANT},MSVC>>")
set(tamlo_gcc "$<CXX_COMPILER_ID:GNU>")
set(tamlo_clang "$<AND:$<CXX_COMPILER_ID:Clang,AppleClang>,$<NOT:${tamlo_msvc_like}>>")

set(tamlo_common_warnings
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wold-style-cast)
# gcc's -Wshadow also covers a constructor parameter named like a member and a lambda parameter
# named like a local of the enclosing function; clang puts those two under flags of their own.
# clang's -Wshadow-field (a member named like one of a base class) has no gcc counterpart and is
# left out, as are its other -Wshadow-all extras.
set(tamlo_gcc_warnings -Wshadow)
set(tamlo_clang_warnings -Wshadow -Wshadow-field-in-constructor -Wshadow-uncaptured-local)
set(tamlo_msvc_warnings /W4)

target_compile_options(tamlo_warnings INTERFACE
  "$<${tamlo_gcc}:${tamlo_common_warnings};${tamlo_gcc_warnings}>"
  "$<${tamlo_clang}:${tamlo_common_warnings};${tamlo_clang_warnings}>"
  "$<${tamlo_msvc_like}:${tamlo_msvc_warnings}>"
  "$<$<BOOL:${TAMLO_WERROR}>:$<IF:${tamlo_msvc_like},/WX,-Werror>>")
