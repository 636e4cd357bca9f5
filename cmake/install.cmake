# What `cmake --install` puts where, and the Debian package cpack builds from it. The game is
# installed as `stunt-drive` in bin/, its content (the source's content/ and the scenes the
# build generates) in share/stunt-drive/content, where the game looks first (bin/../share/…);
# the build tree keeps reading build/content.
include(GNUInstallDirs)

set(GAME_INSTALL_CONTENT "${CMAKE_INSTALL_DATADIR}/stunt-drive/content")

# As a target, so that `--strip` (and the package) strip it; then renamed: "game" alone is no
# name for a program on everyone's PATH.
install(TARGETS game RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(RENAME \"\${bin}/game\" \"\${bin}/stunt-drive\")
")
install(DIRECTORY "${GAME_SOURCE_CONTENT_DIR}/" DESTINATION "${GAME_INSTALL_CONTENT}")
get_property(generated_scenes TARGET game_content PROPERTY GENERATED_SCENES)
foreach(scene IN LISTS generated_scenes)
  install(FILES "${GAME_CONTENT_DIR}/scenes/${scene}" DESTINATION "${GAME_INSTALL_CONTENT}/scenes")
endforeach()

# The desktop entry and the metadata are named by the component's reverse-domain id, as the
# AppStream validator asks; the icon and the command keep the short name.
set(GAME_APP_ID io.stuntdrive.stuntdrive)
install(FILES packaging/${GAME_APP_ID}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/packaging/stunt-drive.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")
configure_file(packaging/${GAME_APP_ID}.metainfo.xml.in
               "${CMAKE_BINARY_DIR}/packaging/${GAME_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${GAME_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(CPACK_PACKAGE_NAME stunt-drive)
set(CPACK_PACKAGE_VENDOR "Stunt Drive developers")
set(CPACK_PACKAGE_CONTACT "Stunt Drive developers <developers@stunt-drive.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D driving game: ramps, jumps and a clock")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the binary links, as dpkg-shlibdeps finds their packages, and OpenGL,
# which the GL loader and SDL open only at run time (a drawing driver is recommended: without
# one the window cannot open, and the game runs headless).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
