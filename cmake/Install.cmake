# Installation of the desktop program and its Debian package (cpack -G DEB).
include(${CMAKE_CURRENT_LIST_DIR}/Udev.cmake OPTIONAL)

if(NOT TARGET quillaro)
  return()
endif()

install(TARGETS quillaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillaro-disconnected.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/status)
# The licence, in the machine-readable form Debian asks of every package.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillaro)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillaro-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillaro/examples)
install(FILES ${PROJECT_BINARY_DIR}/quillaro.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME quillaro)
set(CPACK_PACKAGE_VENDOR "Quillaro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Drive the mouse and the keyboard with a game controller")
set(CPACK_PACKAGE_DESCRIPTION
    "A small resident desktop utility that sits in the notification area and turns the stick and buttons of the first attached game controller into mouse and keyboard input.")
set(CPACK_PACKAGE_CONTACT "Quillaro maintainers <quillaro@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6svg6")
include(CPack)
