# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Figures of the settings windows; built only with the Qt front end.
if(TARGET quillaro_ui)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(sheet_open_bench ${CMAKE_CURRENT_SOURCE_DIR}/ui/sheet_open_bench.cpp)
  target_link_libraries(sheet_open_bench PRIVATE quillaro_ui quillaro_warnings Qt6::Widgets
                                         benchmark::benchmark)
endif()
