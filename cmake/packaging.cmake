# The Debian package, built with `cpack -G DEB` in a configured build tree
# (scripts/package makes a release one).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelbrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "${ZELBRIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "editor and programmer for ZELBRIX keypad controller configurations")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelbrix edits the 2048-byte configuration image of a ZELBRIX keypad
controller (the settings of its RS232 or IR output port and the command,
send count and relay of each of its keys), keeps images in .232 and .IR
files, and programs them into the device over a serial port, verifying
them by reading them back.

The package holds the desktop editor (zelbrix), a command line that
programs, verifies and reads many devices at once (zelbrix-cli) and a
device simulator on a pseudo-terminal (zelbrix-sim).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Binaries only: debugging symbols do not belong in the package.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME zelbrix)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the binaries themselves (dpkg-shlibdeps, which needs
# dpkg-dev and file at packaging time).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is Traditional Chinese (Qt's own dialogs too, with Qt's
# translations); the plant's PostgreSQL database is reached through Qt SQL's
# driver, a plugin loaded only when one is set.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, libqt6sql6-psql")
# Control files 0644, as dpkg and lintian expect.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# No maintainer scripts: the MIME database, desktop file cache, icon caches
# and man-db index are refreshed by their owners' dpkg file triggers on
# usr/share/mime/packages, usr/share/applications, usr/share/icons/hicolor
# and usr/share/man.

# `make package_source`: the tracked tree, never build output.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

include(CPack)
