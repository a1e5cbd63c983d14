# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Under Wine, every start of a program costs the start of Wine's process and, for the
# programs that open windows, of an X server and Wine's desktop: far more than most of
# their cases. So the Windows build registers each GoogleTest program as one test that
# runs all its cases in one start, in place of a test per case; its output, shown when it
# fails, names the case. Included after GoogleTest, whose gtest_discover_tests this
# replaces, with its arguments (PROPERTIES, EXTRA_ARGS, WORKING_DIRECTORY, TEST_PREFIX,
# TEST_SUFFIX).
function(gtest_discover_tests target)
  cmake_parse_arguments(arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
                        "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
                        "EXTRA_ARGS;PROPERTIES" ${ARGN})
  set(name ${arg_TEST_PREFIX}${target}${arg_TEST_SUFFIX})
  if(arg_WORKING_DIRECTORY)
    add_test(NAME ${name} COMMAND ${target} ${arg_EXTRA_ARGS}
             WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  else()
    add_test(NAME ${name} COMMAND ${target} ${arg_EXTRA_ARGS})
  endif()
  if(arg_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
  endif()
  # A TIMEOUT given is one case's: all the cases of a program together get at least 900 s.
  get_test_property(${name} TIMEOUT timeout)
  if(NOT timeout OR timeout LESS 900)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  endif()
endfunction()
