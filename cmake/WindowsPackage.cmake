# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The Windows packages of Quillaro.exe, made by the target windows_packages (part of the
# build): a portable zip (the program, the Windows users' README.txt in Japanese and
# English, LICENSE and an empty Quillaro.ini, so that
# the settings stay in the unpacked folder) and an installer made with NSIS (Debian's
# nsis, packaging/windows/quillaro.nsi). The program in both is stripped.
find_program(QUILLARO_MAKENSIS makensis REQUIRED)  # Debian: nsis
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "no strip program for the target")
endif()

set(QUILLARO_PACKAGE_NAME Quillaro-${PROJECT_VERSION}-win64)
set(QUILLARO_PACKAGE_DIR ${PROJECT_BINARY_DIR}/packages)
# The tests find the packages by these names.
set(QUILLARO_ZIP ${QUILLARO_PACKAGE_DIR}/${QUILLARO_PACKAGE_NAME}.zip CACHE INTERNAL "")
set(QUILLARO_INSTALLER ${QUILLARO_PACKAGE_DIR}/${QUILLARO_PACKAGE_NAME}-setup.exe CACHE INTERNAL "")
set(stage ${QUILLARO_PACKAGE_DIR}/${QUILLARO_PACKAGE_NAME})

add_custom_command(
  OUTPUT ${QUILLARO_ZIP} ${QUILLARO_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${QUILLARO_ZIP} ${QUILLARO_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_STRIP} -o ${stage}/Quillaro.exe $<TARGET_FILE:Quillaro>
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${stage}/Quillaro.ini
  COMMAND ${CMAKE_COMMAND} -E chdir ${QUILLARO_PACKAGE_DIR}
          ${CMAKE_COMMAND} -E tar cf ${QUILLARO_ZIP} --format=zip ${QUILLARO_PACKAGE_NAME}
  COMMAND ${QUILLARO_MAKENSIS} -V2 -NOCD -DVERSION=${PROJECT_VERSION}
          -DVERSION_QUAD=${QUILLARO_VERSION_QUAD} -DSTAGE=${stage}
          -DICON=${QUILLARO_ICON_CONNECTED} -DOUTFILE=${QUILLARO_INSTALLER}
          ${PROJECT_SOURCE_DIR}/packaging/windows/quillaro.nsi
  DEPENDS Quillaro ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/packaging/windows/quillaro.nsi ${QUILLARO_ICON_CONNECTED}
  COMMENT "Windows packages: ${QUILLARO_PACKAGE_NAME}.zip and its installer"
  VERBATIM)
add_custom_target(windows_packages ALL DEPENDS ${QUILLARO_ZIP} ${QUILLARO_INSTALLER})
