# Installs the udev rule that gives the logged-in user /dev/uinput (the uinput output).
#
# The rule goes to lib/udev/rules.d under the install prefix by default:
# /usr/lib/udev/rules.d for a package built with the /usr prefix; systemd's udev also reads
# /usr/local/lib/udev/rules.d. Where udev reads neither (older or non-systemd udev), set
# QUILLARO_UDEV_RULES_DIR to an absolute folder such as /etc/udev/rules.d. After installing: udevadm control --reload-rules, then
# udevadm trigger, and log in again.
if(QUILLARO_INSTALL_UDEV_RULE)
  set(QUILLARO_UDEV_RULES_DIR "lib/udev/rules.d"
      CACHE STRING "Where the udev rule for /dev/uinput is installed (relative: under the prefix)")
  install(FILES ${PROJECT_SOURCE_DIR}/resources/udev/70-quillaro-uinput.rules
          DESTINATION ${QUILLARO_UDEV_RULES_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
