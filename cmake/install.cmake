# Installing Tumbletop like any desktop game (`cmake --install build [--prefix DIR]`, /usr/local
# by default): the launcher on the PATH, the program and its data beside each other under the
# prefix, a menu entry and an icon. The launcher finds everything relative to its own place, so
# an install can be moved or made into any prefix.
# Depends on: the `tumbletop` and `tt_data` targets (host/, tools/), the version, id and web home
# (top-level CMakeLists.txt), tools/tumbletop-launcher.sh, tools/tumbletop.desktop.in, the
# software-centre entry, screenshot, manual page and copyright notice in dist/; gzip at build
# time.
#
#   bin/tumbletop                                  launcher (keeps the record per user);
#                                                  games/tumbletop under /usr
#   libexec/tumbletop/tumbletop                    the program
#   share/tumbletop/data/                          pictures, sounds, font, music
#   share/tumbletop/screenshots/play.png           the screenshot the software centre shows
#   share/applications/tumbletop.desktop           menu entry
#   share/icons/hicolor/128x128/apps/tumbletop.png icon (drawn by the data tool)
#   share/metainfo/<id>.metainfo.xml               software-centre entry (AppStream)
#   share/man/man6/tumbletop.6.gz                  manual page
#   share/doc/tumbletop/copyright                  copyright notice
if(NOT TARGET tumbletop OR NOT TARGET tt_data)
  return()
endif()
include(GNUInstallDirs)
foreach(dir BINDIR LIBEXECDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the launcher finds the game from its own place")
  endif()
endforeach()

set(TT_INSTALL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tumbletop)
set(TT_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tumbletop/data)

# The launcher's folder: bin/ under any prefix but /usr, where Debian keeps games' commands in
# games/ (on every player's PATH there). Which one applies is known only once the prefix is
# (`cmake --install --prefix` may choose another than the configured one).
set(TT_LAUNCHER_DIRS ${CMAKE_INSTALL_BINDIR} games)

# The launcher learns where the program and the data sit relative to the prefix, and where the
# prefix sits relative to itself (one copy for each folder it may be installed in).
set(TT_LAUNCHER_GAME ${TT_INSTALL_GAME_DIR}/tumbletop)
set(TT_LAUNCHER_DATA ${TT_INSTALL_DATA_DIR})
foreach(dir ${TT_LAUNCHER_DIRS})
  file(RELATIVE_PATH TT_LAUNCHER_TO_PREFIX /prefix/${dir} /prefix)
  configure_file(${CMAKE_SOURCE_DIR}/tools/tumbletop-launcher.sh
                 ${CMAKE_BINARY_DIR}/install/${dir}/tumbletop @ONLY)
endforeach()

install(TARGETS tumbletop RUNTIME DESTINATION ${TT_INSTALL_GAME_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${TT_INSTALL_DATA_DIR})
install(FILES ${CMAKE_BINARY_DIR}/icon/tumbletop.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# The launcher, and the menu entry that names it by its full installed path. Each prefix gets
# its own copy of the entry, so two installs at once (a package being made while a test
# installs) never write each other's.
install(CODE "
  set(tt_dir ${CMAKE_INSTALL_BINDIR})
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/*\$\")
    set(tt_dir games)
  endif()
  file(INSTALL \"${CMAKE_BINARY_DIR}/install/\${tt_dir}/tumbletop\" TYPE PROGRAM
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${tt_dir}\")
  set(TT_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/\${tt_dir}/tumbletop\")
  string(MD5 tt_where \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/tools/tumbletop.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/install/\${tt_where}/tumbletop.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/install/\${tt_where}/tumbletop.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# The software-centre entry, with its screenshot taken from the game.
configure_file(${CMAKE_SOURCE_DIR}/dist/tumbletop.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/install/${TT_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/${TT_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/screenshot-play.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tumbletop/screenshots RENAME play.png)

# The manual page, compressed as Debian wants it (best compression, no name or time inside, so
# the same page always gives the same bytes).
configure_file(${CMAKE_SOURCE_DIR}/dist/tumbletop.6.in ${CMAKE_BINARY_DIR}/install/man/tumbletop.6
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/man/tumbletop.6.gz
                   COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/install/man/tumbletop.6
                   DEPENDS ${CMAKE_BINARY_DIR}/install/man/tumbletop.6
                   COMMENT "Compressing the manual page" VERBATIM)
add_custom_target(tt_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/install/man/tumbletop.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/man/tumbletop.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tumbletop)
