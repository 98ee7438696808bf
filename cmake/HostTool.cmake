# tamlo_host_tool(NAME SOURCE [LIBRARIES...]): builds a small program for the machine that runs the
# build (not the target, when cross-building) from one C++ source, with the build machine's own
# compiler. The program is ${TAMLO_HOST_TOOL_DIR}/NAME, made by the target NAME_host.
find_program(TAMLO_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(TAMLO_HOST_TOOL_DIR ${PROJECT_BINARY_DIR}/host)

function(tamlo_host_tool name source)
  get_filename_component(path ${source} ABSOLUTE)
  set(libraries)
  foreach(library IN LISTS ARGN)
    list(APPEND libraries -l${library})
  endforeach()
  add_custom_command(
    OUTPUT ${TAMLO_HOST_TOOL_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAMLO_HOST_TOOL_DIR}
    COMMAND ${TAMLO_HOST_CXX} -std=c++17 -O2 -Wall -Wextra ${path} -o ${TAMLO_HOST_TOOL_DIR}/${name}
            ${libraries}
    DEPENDS ${path}
    COMMENT "Building ${name} for the build machine"
    VERBATIM)
  add_custom_target(${name}_host DEPENDS ${TAMLO_HOST_TOOL_DIR}/${name})
endfunction()
