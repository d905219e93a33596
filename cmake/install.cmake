# `make install` (cmake --install): the game, its assets, its icon and a desktop entry in the
# XDG places under the prefix, so the desktop's menu starts it. The installed game finds its
# assets beside it (<prefix>/share/brenvik/assets, see src/app/app.cpp).
include(GNUInstallDirs)

install(TARGETS brenvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brenvik/assets
        PATTERN dictionary-src EXCLUDE)
# The dictionary built from Debian's word lists, with its licence notices.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brenvik/assets)
install(FILES ${CMAKE_SOURCE_DIR}/assets/images/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME brenvik.png)
# The entry names the installed program by its full path, known only at install time.
install(CODE "
  set(BRENVIK_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brenvik\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/brenvik.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/brenvik.desktop\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/brenvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
