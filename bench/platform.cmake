# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Figures of the desktop backends (SDL controller, X11 output, headless mode); built only
# with the backends. The tick period figure needs only the core: tick_period_bench.cpp.
if(TARGET quillaro_sdl AND TARGET quillaro_x11 AND TARGET quillaro_headless)
  find_package(SDL2 REQUIRED)
  find_package(X11 REQUIRED)
  set(QUILLARO_X11_CLIENT_DIR ${PROJECT_SOURCE_DIR}/tests/platform/x11)

  add_executable(sdl_controller_bench ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl_controller_bench.cpp)
  target_link_libraries(sdl_controller_bench PRIVATE quillaro_sdl quillaro_warnings SDL2::SDL2
                                             benchmark::benchmark)

  # The client window of the X11 tests, compiled in so that a build without tests has it.
  add_executable(press_latency_bench ${CMAKE_CURRENT_SOURCE_DIR}/platform/press_latency_bench.cpp
                                     ${QUILLARO_X11_CLIENT_DIR}/x11_test_client.cpp)
  target_include_directories(press_latency_bench PRIVATE ${QUILLARO_X11_CLIENT_DIR}
                                                         ${CMAKE_CURRENT_SOURCE_DIR}/platform)
  target_link_libraries(press_latency_bench PRIVATE quillaro_sdl quillaro_x11 quillaro_core
                                            quillaro_warnings SDL2::SDL2 X11::X11
                                            benchmark::benchmark)

  # Wake-ups of the engine with nothing to do and with the stick held (idle_figures.sh).
  add_executable(idle_wakeups_figure ${CMAKE_CURRENT_SOURCE_DIR}/platform/idle_wakeups_figure.cpp)
  target_link_libraries(idle_wakeups_figure PRIVATE quillaro_sdl quillaro_core quillaro_warnings
                                            SDL2::SDL2)

  # The floor of a tray program on Qt and SDL, beside which the tray program is measured.
  if(QUILLARO_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    add_executable(tray_floor ${CMAKE_CURRENT_SOURCE_DIR}/platform/tray_floor.cpp)
    target_link_libraries(tray_floor PRIVATE quillaro_warnings Qt6::Widgets SDL2::SDL2)
  endif()

  add_executable(headless_idle_driver ${CMAKE_CURRENT_SOURCE_DIR}/platform/headless_idle_driver.cpp)
  target_link_libraries(headless_idle_driver PRIVATE quillaro_headless quillaro_warnings)
endif()
