# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The Windows build made on a Linux host with MinGW-w64 (see toolchains/): GoogleTest
# for the target, and Wine as the emulator that runs the Windows test programs.
#
# Wine runs with a prefix of its own inside the build folder (never the user's home) and
# with its debug channels off. ctest creates the prefix once, before any test runs. A test
# program is one test (cmake/WineTests.cmake): Wine starts once per program, not per case.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()

# Sources the Windows test programs open at run time are named through Wine's Z: drive,
# the root of the host's file system.
set(QUILLARO_TEST_SOURCE_DIR "Z:${PROJECT_SOURCE_DIR}")

# Header-only libraries from Debian, offered to the Windows build through their own
# folders alone: the host's whole /usr/include would put Linux headers before MinGW's.
# find_package(nlohmann_json) finds this package, whose target names the link below.
set(QUILLARO_DEBIAN_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
if(EXISTS /usr/include/nlohmann/json.hpp AND
   EXISTS /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
  file(MAKE_DIRECTORY ${QUILLARO_DEBIAN_HEADERS})
  file(CREATE_LINK /usr/include/nlohmann ${QUILLARO_DEBIAN_HEADERS}/nlohmann SYMBOLIC)
  set(package_dir ${CMAKE_BINARY_DIR}/debian-packages/nlohmann_json)
  file(WRITE ${package_dir}/nlohmann_jsonConfig.cmake
       "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
       "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
       "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
       "    INTERFACE_INCLUDE_DIRECTORIES \"${QUILLARO_DEBIAN_HEADERS}\")\n"
       "endif()\n")
  configure_file(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake
                 ${package_dir}/nlohmann_jsonConfigVersion.cmake COPYONLY)
  set(nlohmann_json_DIR ${package_dir} CACHE PATH "nlohmann-json for the Windows build" FORCE)
endif()

if(NOT QUILLARO_BUILD_TESTS)
  return()
endif()

find_program(QUILLARO_WINE wine REQUIRED)
find_program(QUILLARO_WINESERVER NAMES wineserver
             PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine
             PATH_SUFFIXES bin REQUIRED)
set(QUILLARO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(QUILLARO_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run.sh")
# The registry files of cmake/wine/ that a prefix gets.
set(QUILLARO_WINE_SETTINGS "fonts shell-desktop settings-desktop")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine/wine-run.sh.in ${QUILLARO_WINE_RUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLARO_WINE_RUN})

# The tests that open windows run one at a time, each on an X server of its own, with a
# prefix and a Wine server of their own: Wine's desktop belongs to one display, and the
# foreground window to one desktop.
set(QUILLARO_WINE_DESKTOP_RUN "${CMAKE_BINARY_DIR}/wine-desktop-run.sh")
set(QUILLARO_WINEPREFIX_TESTS "${QUILLARO_WINEPREFIX}")
set(QUILLARO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix-desktop")
# The desktop prefix's Wine has a virtual controller (tests/support/virtual_pad): a host
# library in the place of SDL's, which Wine's bus driver for game controllers loads, and
# the file that a test writes to attach, move and detach the controller.
set(QUILLARO_VIRTUAL_PAD_LIBRARY_DIR "${CMAKE_BINARY_DIR}/virtual-pad")
set(QUILLARO_VIRTUAL_PAD_FILE "${QUILLARO_VIRTUAL_PAD_LIBRARY_DIR}/state")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine/wine-run.sh.in ${QUILLARO_WINE_DESKTOP_RUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
unset(QUILLARO_VIRTUAL_PAD_LIBRARY_DIR)
unset(QUILLARO_VIRTUAL_PAD_FILE)

# The packages' tests: a desktop prefix as Windows without the dialog font would be, with
# no font names mapped (no fonts.reg); used one test at a time, like the desktop prefix.
set(QUILLARO_WINE_PLAIN_RUN "${CMAKE_BINARY_DIR}/wine-plain-run.sh")
set(QUILLARO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix-plain")
set(QUILLARO_WINE_SETTINGS "shell-desktop")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine/wine-run.sh.in ${QUILLARO_WINE_PLAIN_RUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(QUILLARO_WINEPREFIX "${QUILLARO_WINEPREFIX_TESTS}")
set(QUILLARO_WINE_SETTINGS "fonts shell-desktop settings-desktop")

# The virtual controller's library, built with the host's compiler against SDL's headers
# (for the layout of its types only).
find_program(QUILLARO_HOST_CXX NAMES c++ g++ REQUIRED)
set(pad_library ${CMAKE_BINARY_DIR}/virtual-pad/libSDL2-2.0.so.0)
set(pad_source ${PROJECT_SOURCE_DIR}/tests/support/virtual_pad/virtual_pad_sdl.cpp)
add_custom_command(
  OUTPUT ${pad_library}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/virtual-pad
  COMMAND ${QUILLARO_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror -shared -fPIC
          -Wl,-soname,libSDL2-2.0.so.0 -o ${pad_library} ${pad_source} -lpthread
  DEPENDS ${pad_source}
  COMMENT "Building the virtual controller for Wine"
  VERBATIM)
# Its check, a host program run by ctest as it is (not under Wine).
set(pad_check ${CMAKE_BINARY_DIR}/virtual-pad/virtual_pad_sdl_check)
set(pad_check_source ${PROJECT_SOURCE_DIR}/tests/support/virtual_pad/virtual_pad_sdl_check.cpp)
add_custom_command(
  OUTPUT ${pad_check}
  COMMAND ${QUILLARO_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror -o ${pad_check}
          ${pad_check_source} ${pad_library} -Wl,-rpath,${CMAKE_BINARY_DIR}/virtual-pad
          -lpthread
  DEPENDS ${pad_check_source} ${pad_library}
  COMMENT "Building the virtual controller's check"
  VERBATIM)
add_custom_target(quillaro_virtual_pad ALL DEPENDS ${pad_library} ${pad_check})
add_test(NAME virtual_pad_library
         COMMAND ${pad_check} ${CMAKE_BINARY_DIR}/virtual-pad/check)

# Read by ctest before any test directory: makes the prefixes (under a lock, no timeout).
file(WRITE ${CMAKE_BINARY_DIR}/wine-prefix.cmake
     "foreach(run \"${QUILLARO_WINE_RUN}\" \"${QUILLARO_WINE_DESKTOP_RUN}\"\n"
     "        \"${QUILLARO_WINE_PLAIN_RUN}\")\n"
     "  execute_process(COMMAND \"\${run}\" --prepare RESULT_VARIABLE status)\n"
     "  if(NOT status EQUAL 0)\n"
     "    message(FATAL_ERROR \"a Wine prefix could not be made (see ${CMAKE_BINARY_DIR}/wineprefix*.log)\")\n"
     "  endif()\n"
     "endforeach()\n")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_BINARY_DIR}/wine-prefix.cmake)

# GoogleTest from Debian's sources, built like the project's own code for the target.
set(QUILLARO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
foreach(part googletest googlemock)
  if(NOT EXISTS ${QUILLARO_GTEST_SOURCE_DIR}/${part}/include)
    message(FATAL_ERROR "no ${part} sources in ${QUILLARO_GTEST_SOURCE_DIR} (Debian: googletest)")
  endif()
endforeach()
set(gtest_dir ${QUILLARO_GTEST_SOURCE_DIR}/googletest)
set(gmock_dir ${QUILLARO_GTEST_SOURCE_DIR}/googlemock)
add_library(quillaro_gtest STATIC EXCLUDE_FROM_ALL ${gtest_dir}/src/gtest-all.cc)
target_include_directories(quillaro_gtest SYSTEM PUBLIC ${gtest_dir}/include PRIVATE ${gtest_dir})
target_link_libraries(quillaro_gtest PUBLIC Threads::Threads)
add_library(quillaro_gmock STATIC EXCLUDE_FROM_ALL ${gmock_dir}/src/gmock-all.cc)
target_include_directories(quillaro_gmock SYSTEM PUBLIC ${gmock_dir}/include PRIVATE ${gmock_dir})
target_link_libraries(quillaro_gmock PUBLIC quillaro_gtest)
# The test programs' main writes its output unconverted (LF line ends), so that ctest
# reads test names and results as it reads them from Linux programs.
add_library(quillaro_gtest_main STATIC EXCLUDE_FROM_ALL
            ${PROJECT_SOURCE_DIR}/tests/support/gtest_main_windows.cpp)
target_link_libraries(quillaro_gtest_main PUBLIC quillaro_gtest)
add_library(GTest::gtest ALIAS quillaro_gtest)
add_library(GTest::gtest_main ALIAS quillaro_gtest_main)
add_library(GTest::gmock ALIAS quillaro_gmock)
set(GTest_FOUND TRUE)

# Registers a program that opens windows: it runs alone, on a private X server
# (tests/support/with-xvfb.sh), with Wine's desktop prefix; its cases one after another.
function(quillaro_discover_desktop_tests target)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
               ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh -- ${QUILLARO_WINE_DESKTOP_RUN}
               --alone)
  gtest_discover_tests(${target} PROPERTIES RESOURCE_LOCK wine_desktop ${ARGN})
endfunction()

# Runs a whole test program once more with Windows in Japanese: the ANSI code page 932
# (Wine takes it from the locale ja_JP.UTF-8, which scripts/install-deps.sh generates).
# What the program does with text and paths must not depend on the code page.
function(quillaro_add_cp932_run target)
  add_test(NAME ${target}_cp932 COMMAND ${target})
  set_tests_properties(${target}_cp932 PROPERTIES
    ENVIRONMENT "LC_ALL=ja_JP.UTF-8;QUILLARO_EXPECT_ACP=932")
endfunction()
