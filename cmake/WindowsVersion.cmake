# The Windows program's names and version, and its version resource.
#
# tamlo_windows_version_resource(TARGET): compiles data/windows/version.rc.in into TARGET, so that
# Explorer and the installed-programs list show the product's name, version, publisher and
# copyright for the .exe. The file and product version are the project's version in four parts
# (1.0.0 -> 1,0,0,0).
set(TAMLO_PRODUCT_NAME "TAMLO Verdisk")
set(TAMLO_PUBLISHER "Kelmar")
set(TAMLO_FILE_DESCRIPTION "TAMLO Verdisk: line up four discs on an upright grid")

set(_tamlo_version_parts)
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND _tamlo_version_parts 0)
  else()
    list(APPEND _tamlo_version_parts ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN _tamlo_version_parts "," TAMLO_VERSION_COMMAS)
list(JOIN _tamlo_version_parts "." TAMLO_VERSION_DOTS)
unset(_tamlo_version_parts)

# The copyright line of the licence, word for word.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TAMLO_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT TAMLO_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line that begins with \"Copyright \"")
endif()
# The LICENSE file's changes re-run the configuration, which reads the line again.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE)

function(tamlo_windows_version_resource target)
  set(rc ${PROJECT_BINARY_DIR}/windows/version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
