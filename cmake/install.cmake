# Installing Tumbletop like any desktop game (`cmake --install build [--prefix DIR]`, /usr/local
# by default): the launcher on the PATH, the program and its data beside each other under the
# prefix, a menu entry and an icon. The launcher finds everything relative to its own place, so
# an install can be moved or made into any prefix.
# Depends on: the `tumbletop` and `tt_data` targets (host/, tools/), tools/tumbletop-launcher.sh,
# tools/tumbletop.desktop.in.
#
#   bin/tumbletop                                  launcher (keeps the record per user)
#   libexec/tumbletop/tumbletop                    the program
#   share/tumbletop/data/                          pictures, sounds, font, music
#   share/applications/tumbletop.desktop           menu entry
#   share/icons/hicolor/128x128/apps/tumbletop.png icon (drawn by the data tool)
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

# The launcher learns where the program and the data sit relative to the prefix, and where the
# prefix sits relative to itself.
file(RELATIVE_PATH TT_LAUNCHER_TO_PREFIX /prefix/${CMAKE_INSTALL_BINDIR} /prefix)
set(TT_LAUNCHER_GAME ${TT_INSTALL_GAME_DIR}/tumbletop)
set(TT_LAUNCHER_DATA ${TT_INSTALL_DATA_DIR})
configure_file(${CMAKE_SOURCE_DIR}/tools/tumbletop-launcher.sh ${CMAKE_BINARY_DIR}/install/tumbletop @ONLY)

install(TARGETS tumbletop RUNTIME DESTINATION ${TT_INSTALL_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/tumbletop DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${TT_INSTALL_DATA_DIR})
install(FILES ${CMAKE_BINARY_DIR}/icon/tumbletop.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# The menu entry names the launcher by its full installed path, which is only known once the
# prefix is (`cmake --install --prefix` may choose another than the configured one).
install(CODE "
  set(TT_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tumbletop\")
  configure_file(\"${CMAKE_SOURCE_DIR}/tools/tumbletop.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/install/tumbletop.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/install/tumbletop.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")
