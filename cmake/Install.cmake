# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Installation of the desktop program, and its two Debian packages (cpack in the build
# folder): quillaro, the program; quillaro-uinput, the udev rule that opens /dev/uinput to
# the user at the computer, a package of its own so that installing it is the user's choice.
include(${CMAKE_CURRENT_LIST_DIR}/Udev.cmake OPTIONAL)

if(NOT TARGET quillaro)
  return()
endif()

set(QUILLARO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillaro)
set(QUILLARO_GENERATED ${PROJECT_BINARY_DIR}/generated)

# Files named after the application ID carry it inside too.
configure_file(${PROJECT_SOURCE_DIR}/resources/quillaro.desktop.in
               ${QUILLARO_GENERATED}/${QUILLARO_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/quillaro-autostart.desktop.in
               ${QUILLARO_GENERATED}/autostart/${QUILLARO_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/quillaro.metainfo.xml.in
               ${QUILLARO_GENERATED}/${QUILLARO_APP_ID}.metainfo.xml @ONLY)

# The man page, its options and outputs those of the program's command line.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/quillaro.1
                   COMMAND quillaro_man_page ${PROJECT_BINARY_DIR}/generated/quillaro.1.source
                           ${PROJECT_BINARY_DIR}/quillaro.1
                   DEPENDS quillaro_man_page ${PROJECT_BINARY_DIR}/generated/quillaro.1.source
                   COMMENT "Filling in the man page's options" VERBATIM)
add_custom_target(quillaro_manual DEPENDS ${PROJECT_BINARY_DIR}/quillaro.1)

# Man pages and changelogs are installed compressed, without name or time stamp in the
# gzip header so that the packages are reproducible.
find_program(QUILLARO_GZIP gzip REQUIRED)
set(QUILLARO_COMPRESSED)
foreach(pair "${PROJECT_BINARY_DIR}/quillaro.1=quillaro.1.gz"
             "${PROJECT_SOURCE_DIR}/packaging/debian/changelog=changelog.gz")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 input)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${QUILLARO_GENERATED}/${output}
                     COMMAND ${QUILLARO_GZIP} -9 -n -c ${input} > ${QUILLARO_GENERATED}/${output}
                     DEPENDS ${input} VERBATIM)
  list(APPEND QUILLARO_COMPRESSED ${QUILLARO_GENERATED}/${output})
endforeach()
add_custom_target(quillaro_compressed_docs ALL DEPENDS ${QUILLARO_COMPRESSED})
add_dependencies(quillaro_compressed_docs quillaro_manual)
# What the packages hold, for a build of them alone (with CMAKE_SKIP_INSTALL_ALL_DEPENDENCY
# cpack then builds nothing else, the tests included).
add_custom_target(quillaro_packaged)
add_dependencies(quillaro_packaged quillaro quillaro_compressed_docs)

install(TARGETS quillaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# The package's binary is stripped as Debian's own tools strip: without the compiler's
# .comment and .note sections either.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillaro\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT program)
install(FILES ${QUILLARO_GENERATED}/${QUILLARO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${QUILLARO_GENERATED}/${QUILLARO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUILLARO_APP_ID}.svg COMPONENT program)
install(FILES ${QUILLARO_GENERATED}/quillaro.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES ${QUILLARO_GENERATED}/autostart/${QUILLARO_APP_ID}.desktop
        DESTINATION ${QUILLARO_DOC_DIR}/examples COMPONENT program)
# The replay and trace formats of --simulate, which the man page points to.
install(FILES ${PROJECT_SOURCE_DIR}/docs/simulation.md DESTINATION ${QUILLARO_DOC_DIR}
        COMPONENT program)
# The licence, in the machine-readable form Debian asks of every package, and the changelog;
# quillaro-uinput carries them too.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${QUILLARO_GENERATED}/changelog.gz
        DESTINATION ${QUILLARO_DOC_DIR} COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${QUILLARO_GENERATED}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillaro-uinput COMPONENT uinput
        EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/quillaro-uinput.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillaro-uinput
        COMPONENT uinput EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME quillaro)
set(CPACK_PACKAGE_VENDOR "The Quillaro developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUILLARO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUILLARO_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program uinput)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME quillaro)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# Every icon is SVG, and the dialogs' font is a Japanese gothic.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "libqt6svg6, fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS quillaro-uinput)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "Drive the mouse and the keyboard with a game controller
Quillaro is a small resident desktop utility that sits in the notification
area and turns the stick and the buttons of the first attached game controller
into mouse and keyboard input: four stick modes, buttons 0 to 31 as mouse
buttons, keys or window functions with rapid fire and reversed sense, and
slow and turbo modifiers. Button assignments are kept in named sets. The
settings window is in Japanese.
.
On Wayland and text consoles the output goes through uinput; install
quillaro-uinput to allow it.")

set(CPACK_DEBIAN_UINPUT_PACKAGE_NAME quillaro-uinput)
set(CPACK_DEBIAN_UINPUT_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_UINPUT_PACKAGE_DEPENDS udev)
set(CPACK_DEBIAN_UINPUT_PACKAGE_ENHANCES quillaro)
# CPack takes control scripts by their plain names, so they are staged under those.
foreach(script postinst postrm)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/quillaro-uinput.${script}
                 ${QUILLARO_GENERATED}/uinput-control/${script} COPYONLY)
endforeach()
set(CPACK_DEBIAN_UINPUT_PACKAGE_CONTROL_EXTRA ${QUILLARO_GENERATED}/uinput-control/postinst
                                              ${QUILLARO_GENERATED}/uinput-control/postrm)
set(CPACK_COMPONENT_UINPUT_DESCRIPTION
    "Let Quillaro create virtual input devices
This udev rule gives the user logged in at the computer access to /dev/uinput,
through which Quillaro sends its mouse and keyboard output on Wayland and on
text consoles. Access follows the active local session (the uaccess tag): the
device stays closed to other users, remote logins and system services.")
include(CPack)
