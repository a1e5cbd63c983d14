# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The udev rule that gives the user logged in at the computer /dev/uinput (the uinput
# output), in the component "uinput", which the package quillaro-uinput is made of.
#
# "cmake --install" installs it only with QUILLARO_INSTALL_UDEV_RULE=ON; the package always
# holds it. It goes to lib/udev/rules.d under the install prefix by default:
# /usr/lib/udev/rules.d for the /usr prefix; systemd's udev also reads
# /usr/local/lib/udev/rules.d. Where udev reads neither (older or non-systemd udev), or where
# a distribution keeps rules elsewhere (Debian 12: /lib/udev/rules.d), set
# QUILLARO_UDEV_RULES_DIR to an absolute folder. After a "cmake --install": udevadm control
# --reload-rules, then udevadm trigger, and log in again (the package does the first two).
set(QUILLARO_UDEV_RULES_DIR "lib/udev/rules.d"
    CACHE STRING "Where the udev rule for /dev/uinput is installed (relative: under the prefix)")
if(QUILLARO_INSTALL_UDEV_RULE)
  set(QUILLARO_UDEV_EXCLUDE)
else()
  set(QUILLARO_UDEV_EXCLUDE EXCLUDE_FROM_ALL)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/udev/70-quillaro-uinput.rules
        DESTINATION ${QUILLARO_UDEV_RULES_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        COMPONENT uinput ${QUILLARO_UDEV_EXCLUDE})
