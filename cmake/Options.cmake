# The compile and link options of the project's own targets, as interface targets rather than
# directory-wide flags: tamlo_warnings (cmake/Warnings.cmake, with TAMLO_WERROR), tamlo_sanitizers
# (cmake/Sanitizers.cmake) and tamlo_hardening (cmake/Hardening.cmake), all three carried by
# tamlo_options, which every target that compiles links:
#
#   target_link_libraries(NAME PRIVATE tamlo_options)
#
# Third-party code built in the tree (GoogleTest in a cross build) links none of them. The Windows
# program's size options (cmake/Size.cmake) are not among them: tamlo_small(NAME) gives them to the
# program and its libraries, and not to the engine.
include(${CMAKE_CURRENT_LIST_DIR}/Warnings.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Size.cmake)

add_library(tamlo_options INTERFACE)
target_link_libraries(tamlo_options INTERFACE tamlo_warnings tamlo_sanitizers tamlo_hardening)

# tamlo_check_options(): stops the configuration when a target of the project's own source
# directories compiles C++ without tamlo_options, which would leave it unsanitized in the sanitizer tree
# and unhardened in the Debian package. Called once every directory has been added.
function(tamlo_check_options)
  set(directories ${PROJECT_SOURCE_DIR})
  set(missing)
  while(directories)
    list(POP_FRONT directories directory)
    get_property(source_dir DIRECTORY ${directory} PROPERTY SOURCE_DIR)
    string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/" at)
    if(NOT at EQUAL 0)
      continue()
    endif()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      # A target of resources alone (the Windows program's icon) compiles no C++.
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
      if(NOT sources)
        continue()
      endif()
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT "tamlo_options" IN_LIST libraries)
        list(APPEND missing ${target})
      endif()
    endforeach()
  endwhile()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "These targets do not link tamlo_options, so they miss the warnings, "
                        "sanitizer and hardening options: ${missing}")
  endif()
endfunction()
