# The Windows release, in a build tree cross-compiled for Windows (TAMLO_UI win32): tamlo.exe with
# its version resource, the zip tamlo-VERSION-win64.zip (tamlo.exe, LICENSE.txt, README.txt) and the
# installer tamlo-VERSION-win64-setup.exe made by NSIS, both in the top of the build tree, and the
# tests that unpack the zip and install, run and uninstall the installer under Wine.
#
# Variables the tests read (cache entries):
#   TAMLO_WINE_RUN   the program that runs a Windows program under Wine, creating the Wine prefix
#                    named by $WINEPREFIX on first use: by default the build's emulator
#                    (CMAKE_CROSSCOMPILING_EMULATOR).
if(NOT (TARGET tamlo AND TAMLO_UI STREQUAL "win32"))
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/WindowsVersion.cmake)
tamlo_windows_version_resource(tamlo)

find_program(TAMLO_MAKENSIS makensis REQUIRED)
find_program(TAMLO_ZIP zip REQUIRED)
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "No strip program for the Windows program (CMAKE_STRIP)")
endif()

set(TAMLO_UNINSTALL_KEY "${TAMLO_PRODUCT_NAME}")
set(TAMLO_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/tamlo-${PROJECT_VERSION}-win64.zip)
set(TAMLO_INSTALLER_FILE ${PROJECT_BINARY_DIR}/tamlo-${PROJECT_VERSION}-win64-setup.exe)
# The three files both packages hold: the stripped program, and the licence and the players'
# notes with the line ends Notepad wants.
set(TAMLO_STAGE_DIR ${PROJECT_BINARY_DIR}/windows/stage)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${TAMLO_STAGE_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/README.txt.in ${TAMLO_STAGE_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
# The installer's and the uninstaller's icon: the program's own; the installer's artwork made from
# the same picture by tools/icons.py.
get_property(TAMLO_MAINICON_FILE GLOBAL PROPERTY TAMLO_MAINICON_FILE)
set(TAMLO_INSTALLER_BITMAP ${PROJECT_BINARY_DIR}/windows/artwork.bmp)
add_custom_command(
  OUTPUT ${TAMLO_INSTALLER_BITMAP}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/icons.py bitmap ${TAMLO_MAINICON_PICTURE}
          ${TAMLO_INSTALLER_BITMAP} ${TAMLO_INSTALLER_ARTWORK}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/icons.py ${TAMLO_MAINICON_PICTURE}
  COMMENT "Making the installer's artwork from the icon's picture"
  VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/tamlo.nsi.in ${PROJECT_BINARY_DIR}/windows/tamlo.nsi
               @ONLY)

add_custom_command(
  OUTPUT ${TAMLO_STAGE_DIR}/tamlo.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tamlo> ${TAMLO_STAGE_DIR}/tamlo.exe
  COMMAND ${CMAKE_STRIP} --strip-all ${TAMLO_STAGE_DIR}/tamlo.exe
  DEPENDS tamlo
  COMMENT "Staging the stripped tamlo.exe for the Windows packages"
  VERBATIM)
set(staged ${TAMLO_STAGE_DIR}/tamlo.exe ${TAMLO_STAGE_DIR}/LICENSE.txt ${TAMLO_STAGE_DIR}/README.txt)
# The program as the packages hold it, stripped; the build tree's window/tamlo.exe stays as built.
add_custom_target(tamlo_stage DEPENDS ${staged})

add_custom_command(
  OUTPUT ${TAMLO_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TAMLO_WINDOWS_ZIP}
  # -X: no Unix owners or times beyond the DOS ones; -j: the files at the top of the zip.
  COMMAND ${TAMLO_ZIP} -q -X -j ${TAMLO_WINDOWS_ZIP} ${staged}
  DEPENDS ${staged}
  COMMENT "Packing ${TAMLO_WINDOWS_ZIP}"
  VERBATIM)

add_custom_command(
  OUTPUT ${TAMLO_INSTALLER_FILE}
  COMMAND ${TAMLO_MAKENSIS} -V2 -WX ${PROJECT_BINARY_DIR}/windows/tamlo.nsi
  DEPENDS ${staged} ${PROJECT_BINARY_DIR}/windows/tamlo.nsi ${TAMLO_MAINICON_FILE}
          ${TAMLO_INSTALLER_BITMAP}
  COMMENT "Making the installer ${TAMLO_INSTALLER_FILE}"
  VERBATIM)

add_custom_target(tamlo_windows_packages ALL DEPENDS ${TAMLO_WINDOWS_ZIP} ${TAMLO_INSTALLER_FILE})

if(BUILD_TESTING)
  set(TAMLO_WINE_RUN "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE STRING
      "Runs a Windows program under Wine in the prefix $WINEPREFIX, creating it on first use")
  if(NOT TAMLO_WINE_RUN)
    message(FATAL_ERROR "The Windows package tests need TAMLO_WINE_RUN (a Wine wrapper)")
  endif()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install/windows ${PROJECT_BINARY_DIR}/tests/install/windows)
endif()
