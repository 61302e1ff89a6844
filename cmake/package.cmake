# The Debian package of the game (`cpack -G DEB` in a build folder; tools/package.sh runs it),
# made from the same install rules as `cmake --install`, under /usr. Its dependencies are worked
# out by dpkg-shlibdeps from the libraries the program links, so they follow whatever the build
# links and are never typed by hand.
# Depends on: cmake/install.cmake (what goes in), the project version, CPack's DEB generator,
# dpkg-shlibdeps (dpkg-dev) and file at packaging time.
if(NOT TARGET tumbletop OR NOT TARGET tt_data)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumbletop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tumbletop project")
set(CPACK_PACKAGE_CONTACT "Tumbletop maintainers <maintainers@tumbletop.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game on slot-machine reels that turn deadly")
# Debian's long description (CPack puts the summary above it): lines of at most 80 columns, a
# paragraph break as a lone dot.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Hopkin, a small blue creature, walks across a room of nine slot-machine reels.
He always stands on the middle row: walking takes him to the next column,
while climbing, descending and falling turn all nine reels by one cell.
Every cell he steps off is marked, and stepping onto a marked cell kills him,
so he must never go back.
.
Spin tokens turn the reels to a fresh arrangement, coins give points and
extra lives, spikes kill, and the exit on the right edge scores and starts
him again at the left. Three difficulties each keep their best ten and last
ten scores. Played with the keyboard, the mouse or a gamepad.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TT_WEB_HOME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tumbletop_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Installed under /usr with DESTDIR, so that the menu entry's Exec line (written at install time
# from the prefix) names /usr/bin/tumbletop and not the packaging folder.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
# Folders made on the way to the installed files get the usual permissions whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
