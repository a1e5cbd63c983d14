# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The version is the project's (project() in the top CMakeLists.txt) and nothing else
# spells it: the code reads it from the generated build_info.h, the man page is configured
# with it. The release date comes from the changelog's newest entry, which must be the
# entry of this version, so a new version cannot be built before its changelog entry exists.
set(QUILLARO_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLARO_CHANGELOG})
file(STRINGS ${QUILLARO_CHANGELOG} QUILLARO_CHANGELOG_HEAD REGEX "^[a-z]|^ -- ")

list(GET QUILLARO_CHANGELOG_HEAD 0 QUILLARO_CHANGELOG_TITLE)
if(NOT QUILLARO_CHANGELOG_TITLE MATCHES "^quillaro \\(([^)]+)\\) ")
  message(FATAL_ERROR "${QUILLARO_CHANGELOG}: the first line is not 'quillaro (VERSION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${QUILLARO_CHANGELOG}: the newest entry is ${CMAKE_MATCH_1}, the project "
                      "is ${PROJECT_VERSION}; add the changelog entry of ${PROJECT_VERSION}")
endif()

list(GET QUILLARO_CHANGELOG_HEAD 1 QUILLARO_CHANGELOG_TRAILER)
if(NOT QUILLARO_CHANGELOG_TRAILER MATCHES
   "^ -- .+  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${QUILLARO_CHANGELOG}: the newest entry has no ' -- NAME <MAIL>  DATE' line")
endif()
set(QUILLARO_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND QUILLARO_MONTHS ${CMAKE_MATCH_2} QUILLARO_MONTH)
if(QUILLARO_MONTH LESS 0)
  message(FATAL_ERROR "${QUILLARO_CHANGELOG}: '${CMAKE_MATCH_2}' is not a month")
endif()
math(EXPR QUILLARO_MONTH "${QUILLARO_MONTH} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${QUILLARO_MONTH}" QUILLARO_LENGTH)
if(QUILLARO_LENGTH EQUAL 1)
  set(QUILLARO_MONTH "0${QUILLARO_MONTH}")
endif()
set(QUILLARO_DAY ${CMAKE_MATCH_1})
string(LENGTH "${QUILLARO_DAY}" QUILLARO_LENGTH)
if(QUILLARO_LENGTH EQUAL 1)
  set(QUILLARO_DAY "0${QUILLARO_DAY}")
endif()
# ISO 8601, as man page linters expect it in .TH.
set(QUILLARO_RELEASE_DATE "${CMAKE_MATCH_3}-${QUILLARO_MONTH}-${QUILLARO_DAY}")

# Generated: the header with the version for the code, and the man page.
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in
               ${PROJECT_BINARY_DIR}/generated/build_info.h @ONLY)
add_library(quillaro_build_info INTERFACE)
target_include_directories(quillaro_build_info INTERFACE ${PROJECT_BINARY_DIR}/generated)
# The man page's OPTIONS section is filled from the command line's definition when the
# program is built (cmake/Install.cmake).
configure_file(${PROJECT_SOURCE_DIR}/resources/quillaro.1.in
               ${PROJECT_BINARY_DIR}/generated/quillaro.1.source @ONLY)
