# `cpack -G DEB` in the build tree: one Debian package of the whole install, into /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvant)
set(CPACK_PACKAGE_CONTACT "KORVANT maintainers <maintainers@users.noreply.c-seed-87161d70.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tools for the KORVANT archive converter")
set(CPACK_PACKAGE_DESCRIPTION
  "korsetup creates KORVANT.CFG, the configuration file of the KORVANT archive
converter, from a full-screen form in the terminal. korwin is the editor
with windows (Qt 6) that reads either layout of the file and writes it back.
korcfg is the editor's reader and writers on the command line, for scripts.
ztag puts a comment on every ZIP archive of a directory that lacks it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_modes.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (ncurses, Qt 6, the C++ runtime), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ztag writes comments itself; it runs zip only when ZTAG_ARCHIVER=zip asks for it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS zip)

include(CPack)
